#pragma once
// "Document Formats & Templates": the template behind each format that can be saved and the
// format of new documents, edited on a copy of the record.
#include <array>
#include <cstdint>
#include <string>

#include "core/Options.h"

struct TDocFormatTemplate {
  int32_t Format;  // the document format id
  const char* Name;
  AnsiString TDefDocTemplates::*Template;
};
// Rich Text Format, MS Word DOC, MS Word DOCX, Encrypted Document, Plain Text: OpenDocument and
// Windows Write cannot be saved and have no template.
extern const std::array<TDocFormatTemplate, 5> kDocFormatTemplates;

class TDocFmtAssocModel {
public:
  // templatesFolder ends in a separator; template names are relative to it.
  TDocFmtAssocModel(const TDefDocTemplates& templates, std::string templatesFolder);

  TDefDocTemplates Copy;

  int Selected() const { return FSelected; }
  // Shows the format's template; a missing file is reported with its full path.
  void Select(int index);
  const AnsiString& TemplateName() const;
  // "&Change Template...": the chosen name, checked as on selection.
  void SetTemplate(const AnsiString& name);
  // The file is there, or the program has it built in.
  bool TemplateExists() const;
  // The line of the default format in the list (0 when the record names another format).
  int DefaultFormatIndex() const;
  void SetDefaultFormat(int index);

private:
  void CheckTemplate() const;

  std::string FFolder;
  int FSelected = 0;
};
