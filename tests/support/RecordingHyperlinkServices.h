#pragma once
// What following a hyperlink asks of the program and the desktop, recorded for a test: every
// request in order as a line of the log ("url ...", "file ...", "in place ...", "ask ...",
// "error ...", "activate ...", "clipboard ..."), and what was opened and the errors shown on their
// own. The open document, the in-place option, the answer to the safety question and whether the
// desktop opens what it is given are the test's; ".rtf" files are documents, ".png" is a picture
// format and ".xyzpic" a picture of no known format; ".pl" and ".mp3" are web or media files.
#include <filesystem>
#include <string>
#include <vector>

#include "core/Hyperlinks.h"

namespace testsupport {

class TRecordingHyperlinkServices final : public THyperlinkServices {
public:
  std::vector<std::string> Log;
  // What went to the desktop or opened in place, and the errors shown.
  std::vector<std::string> Opened, Errors;
  std::filesystem::path OpenDocument;
  bool InPlace = false;
  bool AnswerYes = false;
  bool DesktopWorks = true;

  bool ActivateOpenDocument(const std::filesystem::path& file) override {
    if (file != OpenDocument) return false;
    Log.push_back("activate " + file.string());
    return true;
  }
  bool OpenHyperlinksInPlace() override { return InPlace; }
  bool IsDocumentFileName(const std::filesystem::path& file) override { return file.extension() == ".rtf"; }
  int PictureFormatFromFileName(const std::filesystem::path& file) override {
    return file.extension() == ".png" ? 0 : 255;
  }
  bool IsPictureFileName(const std::filesystem::path& file) override {
    return file.extension() == ".png" || file.extension() == ".xyzpic";
  }
  bool IsWebOrMediaFileName(const std::filesystem::path& file) override {
    return file.extension() == ".pl" || file.extension() == ".mp3";
  }
  void OpenPath(const std::filesystem::path& file) override {
    Log.push_back("in place " + file.string());
    Opened.push_back(file.string());
  }
  bool ConfirmOpenFile(const AnsiString& message) override {
    Log.push_back("ask " + message.substr(0, message.find('\r')));
    return AnswerYes;
  }
  void ShowError(const AnsiString& message) override {
    Log.push_back("error " + message.substr(0, message.find('\r')));
    Errors.push_back(message);
  }
  void SetClipboardText(const AnsiString& text) override { Log.push_back("clipboard " + text); }
  bool OpenUrl(const AnsiString& url) override {
    Log.push_back("url " + url);
    Opened.push_back(url);
    return DesktopWorks;
  }
  bool OpenFile(const std::filesystem::path& file) override {
    Log.push_back("file " + file.string());
    Opened.push_back(file.string());
    return DesktopWorks;
  }
};

}  // namespace testsupport
