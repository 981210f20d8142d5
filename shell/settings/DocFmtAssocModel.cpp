/*
 * Edits the template names and the default format on a copy of the record. The selected row picks,
 * through a table of member pointers, the field that reading and changing a name work on.
 * Selecting and changing both end in the same check, which reports a missing template but undoes
 * nothing.
 */
#include "shell/settings/DocFmtAssocModel.h"

#include <filesystem>
#include <system_error>

#include "core/Messages.h"
#include "core/TextRoutines.h"
#include "shell/documents/DocTemplates.h"

// Row and format id differ, as ids 3 and 5 have no row: row 3 holds format 4. Convert through the
// Format field, never by casting the row.
const std::array<TDocFormatTemplate, 5> kDocFormatTemplates = {{
    {0, "Rich Text Format", &TDefDocTemplates::Template_RTF},
    {1, "MS Word DOC", &TDefDocTemplates::Template_DOC},
    {2, "MS Word DOCX", &TDefDocTemplates::Template_DOCX},
    {4, "Encrypted Document", &TDefDocTemplates::Template_COD},
    {6, "Plain Text", &TDefDocTemplates::Template_TXT},
}};

TDocFmtAssocModel::TDocFmtAssocModel(const TDefDocTemplates& templates, std::string templatesFolder)
    : Copy(templates), FFolder(std::move(templatesFolder)) {}

void TDocFmtAssocModel::Select(int index) {
  if (index < 0 || index >= static_cast<int>(kDocFormatTemplates.size())) return;
  FSelected = index;
  CheckTemplate();
}

const AnsiString& TDocFmtAssocModel::TemplateName() const {
  return Copy.*(kDocFormatTemplates[static_cast<size_t>(FSelected)].Template);
}

void TDocFmtAssocModel::SetTemplate(const AnsiString& name) {
  // The name is stored before the check, so a missing file is reported but its name stays.
  Copy.*(kDocFormatTemplates[static_cast<size_t>(FSelected)].Template) = name;
  CheckTemplate();
}

bool TDocFmtAssocModel::TemplateExists() const {
  std::error_code error;
  // "Normal.rtf" and "Plain.rtf" of the templates folder are built in when their file is missing.
  const std::string path = FFolder + TemplateName();
  // With the error code given, a path that can't be examined counts as no file instead of
  // throwing.
  return std::filesystem::is_regular_file(path, error) || IsBuiltInTemplatePath(path);
}

void TDocFmtAssocModel::CheckTemplate() const {
  if (!TemplateExists()) ShowErrorMsg(FillIn("Cannot open file \"%s\".", FFolder + TemplateName()));
}

int TDocFmtAssocModel::DefaultFormatIndex() const {
  for (size_t i = 0; i < kDocFormatTemplates.size(); ++i)
    if (kDocFormatTemplates[i].Format == Copy.DefDocFmt) return static_cast<int>(i);
  return 0;
}

void TDocFmtAssocModel::SetDefaultFormat(int index) {
  if (index >= 0 && index < static_cast<int>(kDocFormatTemplates.size())) Copy.DefDocFmt = kDocFormatTemplates[static_cast<size_t>(index)].Format;
}
