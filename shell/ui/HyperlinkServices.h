#pragma once
// What following a hyperlink needs, answered by the shell: documents and pictures open in the
// program through the main window, everything else goes to the desktop after the question.
#include <functional>

#include "core/Hyperlinks.h"

class TShellHyperlinkServices final : public THyperlinkServices {
public:
  // Opens a document, picture or project in the program (the main window's OpenPath).
  std::function<bool(const std::filesystem::path&)> OpenInProgram;
  // Brings the open document of that file to the front; false when none is open.
  std::function<bool(const std::filesystem::path&)> ActivateInProgram;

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
};
