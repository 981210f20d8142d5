#pragma once
// Save As Web Page: the page file is asked for, the Save As Web Page dialog takes the title,
// keywords, author, the pictures folder and the page background, and the page is written with
// its pictures. TSaveAsWebForm is the dialog's model; its form lives in ui/.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/Options.h"
#include "core/Types.h"

class TCanvas;
class TDoc;
class TSaveAsWebForm;

// What the command and its dialog ask of the windows and the desktop.
class IWebPageDialogs {
public:
  virtual ~IWebPageDialogs() = default;
  // The web save dialog ("Save Document As Web Page..."): fileName in and out; false on Cancel.
  virtual bool ChooseWebPageFile(std::filesystem::path& fileName) = 0;
  // Shows the dialog; true when it closed with Save.
  virtual bool ShowWebPageForm(TSaveAsWebForm& form) = 0;
  // The picture open dialog, starting at file (or in startFolder when there is none); false on
  // Cancel.
  virtual bool ChooseBackgroundPicture(std::filesystem::path& file, const std::filesystem::path& startFolder) = 0;
  virtual void ShowWarning(const std::string& text) = 0;
  // Opens a page the program wrote in the browser (the program's URL opener).
  virtual void OpenPage(const std::filesystem::path& page) = 0;
  // The user's pictures folder.
  virtual std::filesystem::path PicturesFolder() = 0;
};

inline constexpr const char* kWebPageFilter = "Web Page (*.htm; *.html)|*.htm;*.html";
inline constexpr const char* kWebPageDialogTitle = "Save Document As Web Page...";
inline constexpr int32_t kNoWebBackgroundColor = static_cast<int32_t>(0x80000000u);

class TSaveAsWebForm {
public:
  TSaveAsWebForm(TDoc& doc, TSaveAsWebOptions& options, IWebPageDialogs& dialogs, std::filesystem::path fileName);
  ~TSaveAsWebForm();
  TSaveAsWebForm(const TSaveAsWebForm&) = delete;
  TSaveAsWebForm& operator=(const TSaveAsWebForm&) = delete;

  // The fields the form shows and edits.
  std::filesystem::path FileName;
  std::string Title;     // UTF-8 text of the boxes
  std::string Keywords;
  std::string Author;

  const TSaveAsWebOptions& Options() const { return FOptions; }
  bool SeparateFolder() const { return FOptions.SepFldr; }
  int32_t BackgroundColor() const { return FOptions.BkClr == kUndefined ? kNoWebBackgroundColor : FOptions.BkClr; }
  std::filesystem::path BackgroundPicture() const;
  // "(None)" or the picture's path; Clear is offered only with a picture.
  std::string PictureText() const;
  bool CanClearPicture() const { return !FOptions.BkImg.empty(); }

  // The handlers.
  void ChangeFileName();
  void SetSeparateFolder(bool on);
  void SetBackgroundColor(int32_t color);
  void BrowsePicture();
  void ClearPicture();
  // Writes the page into a fresh private folder and opens it; false when the fields do not
  // pass (the warning was shown).
  bool PreviewInBrowser();
  // True when the dialog may close with Save.
  bool Save() { return StoreWebPageFields(); }

  // The keyword and author options take the boxes (the page's head takes them with the title);
  // a background picture that no longer exists is refused with a warning.
  bool StoreWebPageFields();
  // Writes the page and its pictures; the save's result (0 written).
  uint8_t ExportWebPage(const std::filesystem::path& file);

  // The background preview box: the colour (the window colour without one), the picture tiled at
  // the scale of a page in the box, "Preview" six times in a colour that stands out, a frame.
  void DrawBackgroundPreview(TCanvas& canvas, int32_t width, int32_t height) const;

  // The folder of the last preview (of any form), removed when the next one is made.
  const std::filesystem::path& PreviewFolder() const;

private:
  TDoc& FDoc;
  TSaveAsWebOptions& FOptions;
  IWebPageDialogs& FDialogs;
};

// The command: asks for the file, shows the dialog and writes the page. Cancel puts the web
// options back as they were. Returns true when a page was written.
bool SaveDocAsWebPage(TDoc& doc, IWebPageDialogs& dialogs);

// Continuous note numbers for the length of an export: every section's restart rules are set
// to continuous and the document laid out again; the rules are put back, whatever happens.
class TContinuousNotesScope {
public:
  explicit TContinuousNotesScope(TDoc& doc);
  ~TContinuousNotesScope();
  TContinuousNotesScope(const TContinuousNotesScope&) = delete;
  TContinuousNotesScope& operator=(const TContinuousNotesScope&) = delete;

private:
  TDoc& FDoc;
  std::vector<std::pair<uint8_t, uint8_t>> FSaved;
  bool FChanged = false;
};
