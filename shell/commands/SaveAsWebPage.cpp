/*
 * Exports the document as a web page through a dialog model that edits the program's live web
 * options. The command first makes note numbers continuous, asks for a file, copies the options
 * and shows the form; only a Cancel puts the copy back. Preview and final save share one export
 * routine, which turns the form's fields and the options into export settings, names the pictures
 * and writes the main text. Previews of all forms share one folder variable, so each new preview
 * deletes the one before.
 */
#include "shell/commands/SaveAsWebPage.h"

#include <algorithm>
#include <system_error>

#include "core/CodePages.h"
#include "core/DataLocations.h"
#include "core/Drawing.h"
#include "core/FontManager.h"
#include "core/FileRoutines.h"
#include "core/GlobalObjects.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/PictureServices.h"
#include "document/Section.h"
#include "files/LoadMessages.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "formats/html/HtmlExport.h"
#include "platform/Canvas.h"
#include "platform/FontSystem.h"
#include "platform/SystemColors.h"
#include "platform/WholeFiles.h"

namespace fs = std::filesystem;

namespace {

// The folder of the last preview: the browser may still read it after the dialog is gone, so it
// goes only when the next preview is made (or with the program's temporary folder).
fs::path gPreviewFolder;

// The boxes hold UTF-8 while the options and export settings take the user's ANSI code page, so
// text passes through here on its way out; UserAnsiToUtf8 does the reverse when the form is
// filled.
AnsiString Utf8ToAnsi(const std::string& utf8) {
  WideString wide;
  Utf8ToWide(utf8, wide);
  AnsiString ansi;
  WideToAnsiCP(wide, UserAnsiCodePage, ansi);
  return ansi;
}

// Only references standing in the main text count. A false answer spares the document both full
// layouts in TContinuousNotesScope.
bool HasNotes(const TDoc& doc) {
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    if (field != nullptr && field->Type == rtNoteRef && doc.StoryOfPar(field->Start.Par) == stMain) return true;
  }
  return false;
}

// The documents folder the save dialogs start in.
fs::path DocumentsFolder() {
  const TLoadSaveOptions& options = Options().LoadSave;
  if (!options.DocFolder.empty() && FolderExists(options.DocFolder)) return fs::path(options.DocFolder);
  return fs::path(GetDataFolder(4));
}

}  // namespace

// --- Continuous note numbers ------------------------------------------------------------------

TContinuousNotesScope::TContinuousNotesScope(TDoc& doc) : FDoc(doc) {
  if (!HasNotes(doc)) return;
  for (int32_t s = 0; s < doc.SectionCount(); ++s) {
    TSection& section = *doc.SectionAt(s);
    // One pair per section in section order, footnotes first and endnotes second; the destructor
    // relies on both orders.
    FSaved.emplace_back(section.Footnotes.Restart, section.Endnotes.Restart);
    section.Footnotes.Restart = 0;
    section.Endnotes.Restart = 0;
  }
  FChanged = true;
  FDoc.ReformatAllPars();
}

TContinuousNotesScope::~TContinuousNotesScope() {
  if (!FChanged) return;
  for (int32_t s = 0; s < FDoc.SectionCount() && static_cast<size_t>(s) < FSaved.size(); ++s) {
    TSection& section = *FDoc.SectionAt(s);
    section.Footnotes.Restart = FSaved[static_cast<size_t>(s)].first;
    section.Endnotes.Restart = FSaved[static_cast<size_t>(s)].second;
  }
  // An exception leaving a destructor would end the program, so a failed layout is swallowed here.
  try {
    FDoc.ReformatAllPars();
  } catch (...) {
    // The rules are back; the layout follows at the next repagination.
  }
}

// --- The dialog's model -----------------------------------------------------------------------

TSaveAsWebForm::TSaveAsWebForm(TDoc& doc, TSaveAsWebOptions& options, IWebPageDialogs& dialogs, fs::path fileName)
    : FileName(std::move(fileName)), FDoc(doc), FOptions(options), FDialogs(dialogs) {
  // The title is suggested afresh for each form and is never stored in the options; keywords and
  // author carry over from the last use.
  Title = doc.SuggestName(std::string(), true);
  Keywords = UserAnsiToUtf8(options.KWrds);
  Author = UserAnsiToUtf8(options.Author);
}

TSaveAsWebForm::~TSaveAsWebForm() = default;

fs::path TSaveAsWebForm::BackgroundPicture() const { return fs::path(FOptions.BkImg); }

std::string TSaveAsWebForm::PictureText() const { return FOptions.BkImg.empty() ? "(None)" : UserAnsiToUtf8(FOptions.BkImg); }

void TSaveAsWebForm::DrawBackgroundPreview(TCanvas& canvas, int32_t width, int32_t height) const {
  const TColor window = GetSysColor(SysColor::Window);
  const TColor windowText = GetSysColor(SysColor::WindowText);
  const TColor background = BackgroundColor() == kNoWebBackgroundColor ? window : static_cast<TColor>(BackgroundColor());
  canvas.FillRect({0, 0, width, height}, background);
  // The picture, scaled as a page's width of 12240 twips would be in the box, tiled from the corner.
  std::unique_ptr<TDecodedPicture> picture;
  std::string bytes;
  std::error_code error;
  if (!FOptions.BkImg.empty() && fs::is_regular_file(BackgroundPicture(), error) &&
      ReadWholeFile(BackgroundPicture(), 64 << 20, bytes)) {
    std::string extension = BackgroundPicture().extension().string();
    // Setting bit 0x20 lowers ASCII letters and leaves the dot and digits alone, so ".PNG"
    // compares equal to ".png". Any extension not matched below is decoded as a metafile.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) { return static_cast<char>(c | 0x20); });
    const TPictureKind kind = extension == ".png" ? pkPng : extension == ".jpg" || extension == ".jpeg" ? pkJpeg : pkMetafile;
    try {
      picture = PictureServices().Decode(kind, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    } catch (...) {
      // A picture that cannot be decoded leaves the preview with the plain background colour.
      picture.reset();
    }
  }
  if (picture && picture->Width > 0 && picture->Height > 0) {
    // For example, if 12240 twips are 816 device pixels and the box is 102 wide, the scale is
    // 0.125 and a picture 400 pixels wide gives tiles of 50. The minimum of 2 keeps the divisions
    // in the tiling loops from dividing by zero and bounds the number of tiles.
    const double scale = width / static_cast<double>(FDoc.TwipsToDev(12240));
    const int32_t tileWidth = std::max(2, static_cast<int32_t>(picture->Width * scale));
    const int32_t tileHeight = std::max(2, static_cast<int32_t>(picture->Height * scale));
    // The loops run past the right and bottom edges so that no strip stays bare: a height of 100
    // with tiles of 30 gives 3 + 2 = 5 rows, reaching 150.
    const std::unique_ptr<TDecodedPicture> tile = ScalePicture(*picture, tileWidth, tileHeight);
    if (tile)
      for (int32_t row = 0; row < height / tileHeight + 2; ++row)
        for (int32_t column = 0; column < width / tileWidth + 2; ++column)
          canvas.DrawImage({column * tileWidth, row * tileHeight, (column + 1) * tileWidth, (row + 1) * tileHeight},
                           tile->View());
  } else {
    // A decoded picture without a usable size counts as none, because the text colour below
    // depends on this pointer.
    picture.reset();
  }
  const TColor text = picture ? windowText : AdaptColorToBackground(windowText, background);
  TFontRequest request;
  request.FaceName = "Arial";
  request.Height = -11;  // 8 points at 96 dots an inch
  if (const std::unique_ptr<TPlatformFont> font = ProcessFontSystem().CreateFont(request)) {
    const int32_t lineHeight = std::max(1, font->Metrics().Height);
    for (int32_t line = 0; line < 6; ++line) {
      // Both sides of the rectangle move, so the centre of every second line lies 5 pixels further
      // right.
      const int32_t shift = line % 2 == 1 ? 5 : 0;
      const int32_t top = 5 + line * lineHeight;
      DrawCenteredText(canvas, {shift, top, width + shift, top + lineHeight}, *font, U"Preview", text);
    }
  }
  const TPoint frame[5] = {{0, 0}, {width - 1, 0}, {width - 1, height - 1}, {0, height - 1}, {0, 0}};
  canvas.Polyline(frame, 5, TPen{text, 1});
}

void TSaveAsWebForm::ChangeFileName() {
  fs::path chosen = FileName;
  if (FDialogs.ChooseWebPageFile(chosen)) FileName = chosen;
}

void TSaveAsWebForm::SetSeparateFolder(bool on) { FOptions.SepFldr = on; }

// The form's "no colour" value differs from the one the options store; BackgroundColor()
// translates it back.
void TSaveAsWebForm::SetBackgroundColor(int32_t color) {
  FOptions.BkClr = color == kNoWebBackgroundColor ? kUndefined : color;
}

void TSaveAsWebForm::BrowsePicture() {
  fs::path file = BackgroundPicture();
  const fs::path start = file.empty() ? FDialogs.PicturesFolder() : file.parent_path();
  if (!FDialogs.ChooseBackgroundPicture(file, start)) return;
  FOptions.BkImg = file.string();
}

void TSaveAsWebForm::ClearPicture() { FOptions.BkImg.clear(); }

// Keywords and author are stored before the picture is checked, so they are kept even when the
// answer is false. The error_code overload makes an unreadable path count as a missing file
// instead of throwing.
bool TSaveAsWebForm::StoreWebPageFields() {
  FOptions.KWrds = Utf8ToAnsi(Keywords);
  FOptions.Author = Utf8ToAnsi(Author);
  std::error_code error;
  if (!FOptions.BkImg.empty() && !fs::is_regular_file(BackgroundPicture(), error)) {
    FDialogs.ShowWarning(FormatMessage(kMsgCannotOpenFile, FOptions.BkImg));
    return false;
  }
  return true;
}

uint8_t TSaveAsWebForm::ExportWebPage(const fs::path& file) {
  THtmlExport settings;
  settings.Tick = HtmlTickCount();
  settings.PageFolder = file.parent_path();
  // "report.htm" gets "report_files/"; without the option the setting keeps its default.
  if (FOptions.SepFldr) settings.PicturesFolder = file.stem().string() + "_files/";
  settings.BackgroundColor = FOptions.BkClr == kUndefined ? kNoWebBackground : FOptions.BkClr;
  settings.BackgroundPicture = BackgroundPicture();
  settings.SmartColors = ::Options().Colors.SmrtClrs;
  settings.LinkColor = ::Options().Edit.HLinkColor;
  settings.LinkUnderline = ::Options().Edit.HLinkULine;
  settings.DocumentFolder = FDoc.FileName.parent_path();
  settings.Title = Utf8ToAnsi(Title);
  settings.Keywords = Utf8ToAnsi(Keywords);
  settings.Author = Utf8ToAnsi(Author);
  const TDocRange range = MainTextRange(FDoc);
  // The folders must be set by now, and the paragraphs named are those of the range saved below.
  NameWebPictures(settings, FDoc, range.Start.Par, range.End.Par);
  // WriteDocument is not passed the settings, so this scope has to stay alive across that call;
  // being declared after settings, it also ends before them.
  THtmlExportScope scope(settings);
  TDocSavingOptions saving;
  saving.Range = range;
  saving.Format = FDoc.FormatId;
  saving.Flags = sfHtml | sfCopy;
  saving.FileName = file;
  TSaveServices services;
  return WriteDocument(FDoc, saving, services);
}

const fs::path& TSaveAsWebForm::PreviewFolder() const { return gPreviewFolder; }

bool TSaveAsWebForm::PreviewInBrowser() {
  if (!StoreWebPageFields()) return false;
  // The old folder goes before its path is overwritten, since nothing else here remembers it.
  if (!gPreviewFolder.empty()) DeleteFolderTree(gPreviewFolder.string());
  gPreviewFolder = fs::path(CreateUniqueTempFolder());
  if (gPreviewFolder.empty()) return false;
  // Keeping the chosen file name gives the preview the same pictures folder name as the real save.
  const fs::path page = gPreviewFolder / FileName.filename();
  if (ExportWebPage(page) != srSaved) return false;
  FDialogs.OpenPage(page);
  return true;
}

// --- The command ------------------------------------------------------------------------------

bool SaveDocAsWebPage(TDoc& doc, IWebPageDialogs& dialogs) {
  // Declared first, so continuous numbering covers the previews as well as the final export and
  // ends on every return, Cancel included.
  TContinuousNotesScope notes(doc);
  fs::path name = doc.FileName;
  if (Options().LoadSave.UseDocFolder || name.parent_path().empty()) name = DocumentsFolder() / name.filename();
  name.replace_extension(".htm");
  if (!dialogs.ChooseWebPageFile(name)) return false;
  // The form holds a reference to the live options and its handlers change them at once, so Cancel
  // needs this copy.
  const TSaveAsWebOptions saved = Options().SaveAsWeb;
  TSaveAsWebForm form(doc, Options().SaveAsWeb, dialogs, name);
  if (!dialogs.ShowWebPageForm(form)) {
    Options().SaveAsWeb = saved;
    return false;
  }
  // The form's name is used rather than the local one, because ChangeFileName may have replaced
  // it. The options stay changed even if this write fails.
  return form.ExportWebPage(form.FileName) == srSaved;
}
