#pragma once
// What following a hyperlink needs, answered by the shell: documents and pictures open in the
// program through the main window, everything else goes to the desktop after the question.
#include <filesystem>

#include "core/Hyperlinks.h"

// The program's documents as a followed link reaches them, provided once they stand.
class IHyperlinkDocuments {
public:
  // Opens a document, picture or project in the program, as the main window opens one.
  virtual bool OpenInProgram(const std::filesystem::path& file) = 0;
  // Brings the open document of that file to the front; false when none is open.
  virtual bool ActivateInProgram(const std::filesystem::path& file) = 0;

protected:
  ~IHyperlinkDocuments() = default;
};

class TShellHyperlinkServices final : public THyperlinkServices {
public:
  // The documents register here once they stand and withdraw (nullptr) before they go; a link
  // followed without them is refused, never taken for one to a document that is not open.
  void ProvideDocuments(IHyperlinkDocuments* documents) { FDocuments = documents; }

  bool ActivateOpenDocument(const std::filesystem::path& file) override;
  bool OpenHyperlinksInPlace() override;
  bool IsDocumentFileName(const std::filesystem::path& file) override;
  int PictureFormatFromFileName(const std::filesystem::path& file) override;
  bool IsWebOrMediaFileName(const std::filesystem::path& file) override;
  bool IsPictureFileName(const std::filesystem::path& file) override;
  void OpenPath(const std::filesystem::path& file) override;
  bool ConfirmOpenFile(const AnsiString& message) override;
  void ShowError(const AnsiString& message) override;
  void SetClipboardText(const AnsiString& text) override;
  bool OpenUrl(const AnsiString& url) override;
  bool OpenFile(const std::filesystem::path& file) override;

private:
  IHyperlinkDocuments& Documents() const;

  IHyperlinkDocuments* FDocuments = nullptr;
};
