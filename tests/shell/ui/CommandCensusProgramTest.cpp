// The census of the running program: every command a person can reach through the menu bar
// (with the items of its generated lists: recent documents, favourites, open windows), the
// document window's context menus, the status bar's menus, the toolbars (with their buttons'
// drop-downs) and the bound keys is either listed as not built yet (and then disabled everywhere,
// with nothing behind it) or enabled and doing something a person can see: the document changes,
// a dialog or window opens, the view or the selection moves, a file is written, the clipboard
// changes, a menu's list changes, a message shows or another program is asked.
// Each command runs on a fresh copy of a document holding text, a heading, a table, a field, a
// note, a picture, a list, a hyperlink and a misspelt word, in the place its menu is offered for.
// The report goes to command-census.md beside the other test pictures; the menus' pictures
// beside it.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDialog>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/LangManager.h"
#include "core/ui/DlgButtons.h"
#include "core/Memory.h"
#include "core/SystemRoutines.h"
#include "dialogs/ui/CustomizeStatusBarForm.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/CaretMoves.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"
#include "files/DocFormats.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "files/SavingOptions.h"
#include "language/AutoSpell.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectManager.h"
#include "language/SpellcheckLexicon.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "platform/ui/KeyEvents.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/HotKeyManager.h"
#include "shell/toolbars/ControlBoardModel.h"
#include "shell/commands/NotBuiltCommands.h"
#include "shell/ui/ControlBoard.h"
#include "shell/ui/DocumentMapPanel.h"
#include "shell/ui/FormatPalManager.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MenuGrid.h"
#include "shell/ui/Startup.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarManager.h"
#include "support/TestSupport.h"
#include "window/DocForm.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;
namespace fs = std::filesystem;

// Where in the census document a command is run: the place its menu is offered for.
enum class TPlace { Text, Table, Field, Note, NoteRef, Picture, Heading, Cells, OtherDocument, List, Link, Map, FoldedMap,
                    FormatPalette };
const char* PlaceName(TPlace place) {
  static const char* const kNames[] = {"text",    "table",   "field", "note",           "note reference", "picture",
                                       "heading", "cells",   "other document", "list", "hyperlink",
                                       "document map", "folded document map", "format palette"};
  return kNames[static_cast<int>(place)];
}
constexpr TPlace kEveryPlace[] = {TPlace::Text,    TPlace::Table,   TPlace::Field, TPlace::Note, TPlace::NoteRef,
                                  TPlace::Picture, TPlace::Heading, TPlace::Cells, TPlace::List, TPlace::Link};

// The census document with what only the census needs: a list (its table before the first
// paragraph), a hyperlink, a misspelt word, a link to a bookmark, an endnote, a picture of many
// colours and a heading under the first one (which the document map then shows and hides), in
// paragraphs of their own after the others.
std::string ExtendedCensusText(const std::string& rtf) {
  std::string text = rtf;
  const size_t body = text.find("\\pard");
  const size_t end = text.rfind('}');
  if (body == std::string::npos || end == std::string::npos || end < body) return {};
  text.insert(end,
              "\\pard\\plain\\ls1\\ilvl0\\fi-360\\li720 A listed line.\\par\n"
              "\\pard\\plain Read {\\field{\\*\\fldinst HYPERLINK \"http://example.org/guide.html\"}{\\fldrslt{\\ul the "
              "guide}}} now.\\par\n"
              "\\pard\\plain One wrod misspelt.\\par\n"
              "\\pard\\plain See {\\field{\\*\\fldinst HYPERLINK \\\\l \"terms\"}{\\fldrslt the terms}} below.\\par\n"
              "\\pard\\plain {\\*\\bkmkstart terms}Terms{\\*\\bkmkend terms} apply.\\par\n"
              "\\pard\\plain An end remark{\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn} The endnote "
              "text.}.\\par\n"
              "\\pard\\plain Colours: {\\pict\\pngblip\\picw32\\pich16\\picwgoal480\\pichgoal240 " +
                  programtest::ManyColoursPngHex() +
                  "}\\par\n"
              "\\pard\\plain\\outlinelevel1\\b A lower heading\\par\n");
  text.insert(body,
              "{\\*\\listtable{\\list\\listtemplateid101{\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0\\levelstartat1"
              "\\levelfollow0{\\leveltext\\'01\\'b7;}{\\levelnumbers;}\\fi-360\\li720}{\\listname ;}\\listid1}}\n"
              "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n");
  return text;
}

// The list commands whose items the menus generate from the recent documents and the
// favourites; an item runs no command number of its own, so the census counts it under its list.
constexpr int32_t kFavoritesList = 1250;
constexpr int32_t kRecentDocumentsList = 1300;
// A toolbar button's drop-down list (recent files, formats, languages, styles of underlining,
// column layouts, list styles, the clipboard history ...) counts as one entry beside its button's
// command: this number plus the command's.
constexpr int32_t kDropDownList = 1000000000;

// Commands whose work shows only where the text differs from what they make: the heading
// paragraph is centred, indented, with a hanging first line, one and a half lines apart and
// partly italic by direct formatting; the format pasting commands paste the body text's format
// copied before them; merging needs more than one cell; the census document's window is the
// second, so activating it needs the first one active; so does choosing it from the recent
// documents; the document map's Expand All needs a folded map.
TPlace PlaceOf(int32_t command, TPlace offered) {
  switch (command) {
    case 3511:
    case 9040:
    case 9080:
    case 9120:
    case 9160:
    case 9180:
    case 9260:
    case 12040:
    case 12320: return TPlace::Heading;
    case 16110: return TPlace::Cells;
    case 6550: return TPlace::FoldedMap;
    case 90106:
    case kRecentDocumentsList: return TPlace::OtherDocument;
    default: return offered;
  }
}

// One way a person reaches a command.
struct TReach {
  std::string Where;  // "menu File > Save", "context table", "toolbar", "key Ctrl+S"
  TPlace Place = TPlace::Text;
  QPointer<QAction> Action;
  QPointer<QAbstractButton> Button;
  uint32_t Key = 0;
  // An item of a generated list (recent documents, favourites, open windows): the menu makes it
  // again whenever its list changes, so it is found again by its tag (and, for the recent
  // documents and the favourites, its kind) each time it is used.
  bool Generated = false;
  int32_t Tag = 0;
  const char* Kind = nullptr;  // "Recent", "Favorite" or none
  // An item of a toolbar button's drop-down, which the button builds afresh as it opens: found
  // again by its data and its place (or text) in the drop-down of a button of the command
  // opened once more.
  int32_t Opener = 0;
  QString ItemText = QString();
  int ItemIndex = 0;
};

struct TCensusEntry {
  std::vector<TReach> Reaches;
  std::string Effect;  // what running it showed; empty: nothing
  bool EnabledSomewhere = false;
};

// The text of a paragraph, characters 32-255 as they are and every other character as '#'.
std::string ParText(const TDoc& doc, int32_t par) {
  const TPar* p = doc.ParAt(par);
  std::string text;
  if (!p) return text;
  const TMemory& codes = p->CharCodes();
  for (int32_t i = 0; i < p->CharCount(); ++i) {
    const uint8_t code = codes.Data()[i];
    text.push_back(code >= 32 ? static_cast<char>(code) : '#');
  }
  return text;
}

// What the program looks like from outside, before and after a command.
struct TLook {
  size_t DocCount = 0;
  const TDoc* Active = nullptr;
  QByteArray DocDigest;
  uint32_t UndoSerial = 0, RedoSerial = 0;
  uint8_t Modified = 0;
  TDocPos Caret;
  std::string Selection;
  int32_t Zoom = 0, ViewMode = 0;
  QByteArray Picture;
  QByteArray StatusBar;
  std::vector<bool> Enabled;  // of the commands that show a hidden copy
  QByteArray Clipboard;
  size_t Messages = 0;
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Files;
  int CommandState = 1;
  QByteArray Lists;  // the menus' generated lists: recent documents, favourites, windows
  std::vector<int32_t> Toolbars;  // the shown toolbar buttons' commands
  std::set<QWidget*> Windows;
  uintmax_t DesktopLog = 0;
  int64_t WritingStatistics = 0;  // the documents' writing time and typed characters
};

// Answers the main window's close with "no", noting that it was asked.
class TCloseCatcher final : public QObject {
public:
  bool Asked = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Close) return false;
    Asked = true;
    event->ignore();
    return true;
  }
};

class CommandCensusProgramTest : public TProgramTest {
protected:
  CommandCensusProgramTest() : TProgramTest(1000, 700) {}

  void SetUp() override {
    // Another program asked to open a link or write a mail is a script that notes its call.
    fs::create_directories(desktopBin.Path());
    for (const char* name : {"xdg-open", "xdg-email"}) {
      const fs::path script = desktopBin / name;
      std::ofstream(script) << "#!/bin/sh\necho \"" << name << " $*\" >> \"" << (desktopBin / "calls.log").string() << "\"\n";
      fs::permissions(script, fs::perms::owner_all);
    }
    // The census runs on its own copy of the shared command document, extended.
    fs::create_directories(extended.Path());
    source = extended / "census.rtf";
    {
      std::ifstream in(CensusDocument(), std::ios::binary);
      const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::ofstream(source, std::ios::binary) << ExtendedCensusText(rtf);
    }
    savedPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (desktopBin.Path().string() + ":" + savedPath).c_str(), 1);
    TProgramTest::SetUp();
    TDocFormWidget::SetCaretBlinking(false);
    TDocFormWidget::SetPopupsModal(false);
    MainForm().installEventFilter(&closeCatcher);
  }
  void TearDown() override {
    MainForm().removeEventFilter(&closeCatcher);
    TDocFormWidget::SetPopupsModal(true);
    TDocFormWidget::SetCaretBlinking(true);
    TProgramTest::TearDown();
    setenv("PATH", savedPath.c_str(), 1);
  }

  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }
  TDoc& Doc() {
    TDoc* doc = Documents().ActiveDoc();
    if (!doc) throw std::runtime_error("no active document");
    return *doc;
  }

  // What the last step queued runs, then the idle pass the program runs whenever its queue has
  // emptied (command states, queued messages, the status bar's counts), then what that queued.
  static void Settle() {
    for (int round = 0; round < 2; ++round) {
      QCoreApplication::sendPostedEvents();
      QApplication::processEvents();
      if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance()) emit events->aboutToBlock();
    }
    QApplication::processEvents();
  }

  // The census document as it was opened, unless the last run left everything as it was: when
  // only the document changed, its operations are undone, and that counts when the document then
  // writes exactly the RTF it wrote when it opened, in a window of the same zoom and view, which
  // scrolls back to where it stood; otherwise every document closes and a fresh copy opens.
  void OpenFreshIfNeeded() {
    if (dirty == TDirty::Document && UndoneToFresh()) {
      dirty = TDirty::No;
      ++undoneToFresh;
      return;
    }
    if (dirty != TDirty::No) OpenFresh();
  }

  // The RTF the document writes of its main text (with its notes, sections, styles and lists).
  static std::string RtfOf(TDoc& doc) {
    TMemory memory;
    TDocSavingOptions options;
    options.ToMemory = 1;
    options.Memory = &memory;
    options.Flags = sfCopy;
    options.Range = MainTextRange(doc);
    if (WriteDocument(doc, options, TSaveServices{}) != srSaved) return {};
    return std::string(reinterpret_cast<const char*>(memory.Data()), memory.Size());
  }

  bool UndoneToFresh() {
    if (QApplication::activeModalWidget() || !OtherWindows().empty() || Documents().ShownVavuroRuze()) return false;
    if (Documents().DocCount() != 2 || !freshDoc || Documents().ActiveDoc() != freshDoc) return false;
    TDoc& doc = *freshDoc;
    TDoc& other = *Documents().Docs().front()->Doc;
    if (&other == &doc || CanUndo(other) || CanRedo(other) || other.Modified) return false;
    for (int guard = 0; guard < 50 && CanUndo(doc); ++guard) Undo(doc);
    if (CanUndo(doc)) return false;
    DiscardRedoHistory(doc);
    doc.Modified = 0;
    TDocView* view = FirstView(doc);
    if (!view || view->ZoomPercent != kFreshZoom || doc.ViewMode() != freshViewMode || freshRtf.empty() ||
        RtfOf(doc) != freshRtf)
      return false;
    RepaintAtFreshScroll(doc);
    return true;
  }

  // The window scrolled to where it stood when the document opened, and painted afresh.
  void RepaintAtFreshScroll(TDoc& doc) {
    if (TDocView* view = FirstView(doc)) view->ScrollTo(freshScroll.x(), freshScroll.y());
    doc.RepaintViews();
    Settle();
  }

  // Every document closes; a fresh copy of the census document opens alone.
  void OpenFresh() {
    ++freshCopies;
    dirty = TDirty::No;
    freshDoc = nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    while (modal) {
      modal->close();
      QApplication::processEvents();
      if (QApplication::activeModalWidget() == modal) modal->hide();
      modal = QApplication::activeModalWidget();
    }
    for (int guard = 0; guard < 20 && Documents().DocCount() > 0; ++guard) {
      TDoc& doc = *Documents().Docs().front()->Doc;
      doc.Modified = 0;
      Documents().CloseDocument(doc);
      QApplication::processEvents();
    }
    if (Documents().ShownVavuroRuze()) Documents().CloseDocument(*Documents().ShownVavuroRuze());
    fs::create_directories(work.Path());
    fs::copy_file(source, work / "census.rtf", fs::copy_options::overwrite_existing);
    // A second document, so that the window commands have one to go to, and a zoom that the
    // zoom commands change.
    ASSERT_TRUE(Documents().NewDocumentQuietly());
    ASSERT_TRUE(Documents().OpenDocumentFile(work / "census.rtf", kFormatDetect, omOrdinary));
    TZoomRecord zoom;
    zoom.Percent = kFreshZoom;
    CommandDispatcher().ExecuteCommandWithData(206100, TCommandData(zoom));
    Settle();
    freshDoc = Documents().ActiveDoc();
    freshViewMode = Doc().ViewMode();
    freshRtf = RtfOf(Doc());
    if (const TDocView* view = FirstView(Doc())) freshScroll = QPoint(view->ScrollX, view->ScrollY);
  }

  // The paragraph (of the story) that holds a text, and the character where the text starts.
  std::pair<int32_t, int32_t> Find(const std::string& text) {
    TDoc& doc = Doc();
    for (int32_t par = 0; par < doc.ParCount(); ++par) {
      const size_t at = ParText(doc, par).find(text);
      if (at != std::string::npos) return {par, static_cast<int32_t>(at)};
    }
    throw std::runtime_error("the census document lacks \"" + text + "\"");
  }

  static TControlBoard* Board() {
    return dynamic_cast<TControlBoard*>(MainForm().findChild<QWidget*>(QStringLiteral("ControlBoard")));
  }
  // The side panel beside the document at the page (none: hidden), as its command switches it
  // and its page buttons choose the page.
  void ShowBoardPage(std::optional<int32_t> page) {
    TControlBoard* board = Board();
    if ((board && board->isVisible()) != page.has_value()) {
      CommandDispatcher().ExecuteCommand(6500);
      Settle();
      board = Board();
    }
    if (page && board && board->Page() != *page) {
      QTest::mouseClick(board->PageButton(*page), Qt::LeftButton);
      Settle();
    }
  }

  void Place(TPlace place) {
    TDoc& doc = Doc();
    ShowBoardPage(place == TPlace::Map || place == TPlace::FoldedMap ? std::optional<int32_t>(cbpHeadings)
                  : place == TPlace::FormatPalette                    ? std::optional<int32_t>(cbpFormatPalette)
                                                                      : std::nullopt);
    if (place == TPlace::FoldedMap) CommandDispatcher().ExecuteCommand(6551);
    switch (place) {
      case TPlace::FormatPalette:
        // The palette's first format highlighted, as a click on it leaves it.
        if (TControlBoard* board = Board())
          if (auto* palette = dynamic_cast<TFormatPalManager*>(board->PageContent(cbpFormatPalette))) {
            const QRect first = palette->ListBox->visualItemRect(palette->ListBox->item(0));
            QTest::mouseClick(palette->ListBox->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
          }
        [[fallthrough]];
      case TPlace::Map:
      case TPlace::FoldedMap:
      case TPlace::Text: {
        const auto [par, at] = Find("The quick");
        SetSelection(doc, par, at, 0, at + 9, par);
        break;
      }
      case TPlace::Heading: {
        const auto [par, at] = Find("Census");
        SetSelection(doc, par, at, 0, at + 6, par);
        break;
      }
      case TPlace::OtherDocument:
        Documents().ActivateDoc(*Documents().Docs().front()->Doc);
        break;
      case TPlace::Cells: {
        const auto [first, at] = Find("first cell");
        const auto [second, to] = Find("second cell");
        SetSelection(doc, first, at, 0, to + 11, second);
        break;
      }
      case TPlace::Table: {
        const auto [par, at] = Find("first cell");
        SetCaretPos(doc, TDocPos{par, at + 2}, cmDeselect);
        break;
      }
      case TPlace::Field: {
        const auto [par, at] = Find("2001");
        SetCaretPos(doc, TDocPos{par, at + 2}, cmDeselect);
        break;
      }
      case TPlace::Note: {
        const auto [par, at] = Find("A note under");
        SetCaretPos(doc, TDocPos{par, at + 3}, cmDeselect);
        break;
      }
      case TPlace::NoteRef: {
        const auto [par, at] = Find("dog.");
        SetSelection(doc, par, at + 4, 0, at + 5, par);
        break;
      }
      case TPlace::Picture: {
        const auto [par, at] = Find("A picture: ");
        SetSelection(doc, par, at + 11, 0, at + 12, par);
        break;
      }
      case TPlace::List: {
        const auto [par, at] = Find("A listed line");
        SetCaretPos(doc, TDocPos{par, at + 3}, cmDeselect);
        break;
      }
      case TPlace::Link: {
        const auto [par, at] = Find("the guide");
        SetCaretPos(doc, TDocPos{par, at + 5}, cmDeselect);
        break;
      }
    }
    Settle();
  }

  QByteArray ClipboardDigest() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (data)
      for (const QString& format : data->formats()) {
        hash.addData(format.toUtf8());
        hash.addData(data->data(format));
      }
    return hash.result();
  }

  // The visible windows of the program other than the main window, its menus and tips.
  static std::set<QWidget*> OtherWindows() {
    std::set<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && widget != &MainForm() && !qobject_cast<QMenu*>(widget) &&
          !widget->inherits("QTipLabel") && widget->windowType() != Qt::ToolTip)
        windows.insert(widget);
    return windows;
  }

  size_t MessageCount() const { return presenter.Shown.size() + presenter.PlainShown.size(); }
  uintmax_t DesktopLogSize() const {
    std::error_code error;
    const uintmax_t size = fs::file_size(desktopBin / "calls.log", error);
    return error ? 0 : size;
  }

  // A digest of what the widget paints in its area, painted into a picture kept from one look to
  // the next (a window's picture is megabytes, and most looks come in pairs).
  static QByteArray PaintedDigest(QWidget& widget, QImage& picture, const QRect& area) {
    if (picture.size() != area.size()) picture = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    widget.render(&picture, QPoint(), QRegion(area));
    return QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()), QCryptographicHash::Sha1);
  }

  // What a command may change in the status bar: its message and the panels that follow the
  // caret, the modified state, the insert mode, the language and the status icons. The
  // spelling icon, the counts and the writing clock are left out: background work refreshes
  // them at any time, so a change there would credit a command with the idle pass's work.
  QByteArray StatusDigest(QStatusBar& status) {
    static const QSet<QString> background = {QStringLiteral("StatusPanel6"),  QStringLiteral("StatusPanel7"),
                                              QStringLiteral("StatusPanel8"),  QStringLiteral("StatusPanel9"),
                                              QStringLiteral("StatusPanel11"), QStringLiteral("StatusPanel12")};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (QLabel* label : status.findChildren<QLabel*>()) {
      if (background.contains(label->objectName())) continue;
      hash.addData(label->objectName().toUtf8());
      hash.addData(QByteArrayView(label->isVisible() ? "1" : "0"));
      if (!label->isVisible()) continue;
      hash.addData(label->text().toUtf8());
      // (A panel cut off at the window's right edge has no area to paint.)
      if (!label->rect().isEmpty()) hash.addData(PaintedDigest(*label, statusPicture, label->rect()));
    }
    return hash.result();
  }

  // The window without its status bar, whose counts and clock the background work refreshes.
  QByteArray WindowPictureDigest() {
    QStatusBar* status = MainForm().statusBar();
    const bool statusShown = status && status->isVisible();
    return PaintedDigest(MainForm(), windowPicture,
                         QRect(0, 0, MainForm().width(), statusShown ? status->geometry().top() : MainForm().height()));
  }

  TLook Look(int32_t command) {
    TLook look;
    look.DocCount = Documents().DocCount();
    look.Active = Documents().ActiveDoc();
    if (TDoc* doc = Documents().ActiveDoc()) {
      QCryptographicHash hash(QCryptographicHash::Sha1);
      for (int32_t par = 0; par < doc->ParCount(); ++par) {
        const TMemory& stream = doc->ParAt(par)->Stream;
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(stream.Data()), stream.Size()));
        hash.addData(QByteArrayView("\n", 1));
      }
      look.DocDigest = hash.result();
      look.UndoSerial = GetLastOperationSerial(*doc);
      look.RedoSerial = GetNextRedoSerial(*doc);
      look.Modified = doc->Modified;
      look.Caret = doc->Edit.Caret;
      std::ostringstream selection;
      for (int32_t k = 0; k < doc->Edit.Selection.Count(); ++k) {
        const TDocRange& range = *doc->Edit.Selection.GetRange(k);
        selection << range.Start.Par << ':' << range.Start.Char << '-' << range.End.Par << ':' << range.End.Char << ' ';
      }
      look.Selection = selection.str();
      if (const TDocView* view = FirstView(*doc)) look.Zoom = view->ZoomPercent;
      look.ViewMode = doc->ViewMode();
    }
    QStatusBar* status = MainForm().statusBar();
    const bool statusShown = status && status->isVisible();
    look.Picture = WindowPictureDigest();
    if (statusShown) look.StatusBar = StatusDigest(*status);
    // Commands whose enabling shows what a copy or a clip left behind.
    for (int32_t other : {3460, 3480, 3511, 3860, 9040, 12040}) look.Enabled.push_back(CommandDispatcher().IsCommandEnabled(other));
    look.Clipboard = ClipboardDigest();
    for (const auto& open : Documents().Docs())
      look.WritingStatistics += open->Doc->EditingTimeMs + open->Doc->TypedChars;
    look.Messages = MessageCount();
    std::error_code error;
    for (fs::recursive_directory_iterator it(home.Path(), error), end; !error && it != end; it.increment(error)) {
      if (!it->is_regular_file(error)) continue;
      look.Files[it->path().string()] = {it->file_size(error), it->last_write_time(error)};
    }
    look.CommandState = CommandManager().GetCommandState(command);
    QCryptographicHash lists(QCryptographicHash::Sha1);
    ForEachGeneratedItem([&](QAction& action) {
      if (!action.isVisible()) return;
      lists.addData(action.text().toUtf8());
      lists.addData(QByteArrayView(action.isEnabled() ? "+\n" : "-\n"));
    });
    look.Lists = lists.result();
    for (auto* button : MainForm().findChildren<TToolbarButton*>())
      if (button->isVisible()) look.Toolbars.push_back(button->Tag());
    look.Windows = OtherWindows();
    look.DesktopLog = DesktopLogSize();
    return look;
  }

  // Runs one reach with a watch for dialogs and pop-up menus, which are closed with Escape.
  // pictureWait: how long (ms) a change of the window's picture is waited for as well, for work
  // that shows once the background spelling pass has been through the text again.
  // The state a command waits for, made on the fresh copy from the text's place as a person
  // would make it: an edit, an undone edit, an ignored word, an open project, copied cells with
  // the caret in a table, a clip in the Vavuro Ruze, a followed link, the caret at an endnote, a
  // lower heading chosen in the map, a demoted or restarted list, a picture of many colours
  // selected, a section break at the caret, minimised windows, nine documents. False when the
  // command has none.
  bool MakeStateFor(int32_t command) {
    TDoc& doc = Doc();
    const auto type = [&] {
      QWidget& surface = DocFormWidgetOf(doc)->Surface();
      surface.setFocus();
      QTest::keyClicks(&surface, QStringLiteral("x"));
      Settle();
    };
    const auto caretAt = [&](const char* text, int32_t offset) {
      const auto [par, at] = Find(text);
      SetCaretPos(doc, TDocPos{par, at + offset}, cmDeselect);
      Settle();
    };
    switch (command) {
      case 180:
      case 1400:
      case 1401:
      case 3840: type(); return true;
      case 3860:
        type();
        CommandDispatcher().ExecuteCommand(3840);
        return true;
      case 814: {
        // Ignore All from the pop-up that Show Next Misspelling opens at the misspelt word.
        CommandDispatcher().ExecuteCommand(845);
        TDocFormWidget& window = *DocFormWidgetOf(doc);
        QAction* ignore = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
              QMenu* popup = window.LastPopup();
              ignore = popup && popup->isVisible() ? MenuActionOf(*popup, 813) : nullptr;
              return ignore != nullptr;
            },
            5000);
        if (shown && ignore) ignore->trigger();
        if (QMenu* popup = window.LastPopup()) popup->hide();
        Settle();
        return true;
      }
      case 1313:
      case 1314:
      case 1315:
        WhenModal<QFileDialog>([this](QFileDialog& dialog) {
          testsupport::AcceptFileDialogWith(dialog, (work / "census project.ccp").string());
        });
        CommandDispatcher().ExecuteCommand(1311);
        return true;
      case 3381:
      case 3382:
      case 3383:
      case 3384:
      {
        // The first row copied whole (from its first cell to its end mark); the caret back in a
        // cell.
        // (One whole cell for the commands that paste columns or a cell's contents.)
        const TDocRange cell = doc.GetCellRange(Find("first cell").first);
        const int32_t rowEnd = doc.GetCellRange(Find("second cell").first).End.Par + 1;
        if (command == 3382 || command == 3384)
          doc.Edit.Selection.SetRange(cell.Start.Par, cell.Start.Char, cell.End.Par, cell.End.Char);
        else
          doc.Edit.Selection.SetRange(cell.Start.Par, 0, rowEnd, 0);
        Settle();
        CommandDispatcher().ExecuteCommand(3340);
        Settle();
        Place(TPlace::Table);
        return true;
      }
      case 3480:
        Place(TPlace::Text);
        CommandDispatcher().ExecuteCommand(3440);
        Documents().ActivateDoc(doc);
        Settle();
        return true;
      case 4546:
      case 4547:
        // The link to the bookmark followed from its context menu.
        caretAt("the terms", 3);
        if (QMenu* menu = programtest::OpenContextMenu(doc)) {
          QAction* open = MenuActionOf(*menu, 4545);
          menu->hide();
          if (open && open->isEnabled()) open->trigger();
        }
        Settle();
        if (command == 4547) CommandDispatcher().ExecuteCommand(4546);
        return true;
      case 5059: {
        // A selection from the footnote's reference to the endnote's.
        const auto [footnote, at] = Find("dog.");
        const auto [endnote, to] = Find("An end remark");
        SetSelection(doc, footnote, at + 4, 0, to + 14, endnote);
        // The caret back inside the selection, where the menu opens.
        doc.Edit.Caret = TDocPos{footnote, at + 4, 0, 0};
        Settle();
        return true;
      }
      case 5057:
      case 5061:
        caretAt("The endnote", 3);
        return true;
      case 5056: {
        const auto [par, at] = Find("An end remark");
        SetSelection(doc, par, at + 13, 0, at + 14, par);
        Settle();
        return true;
      }
      case 6581:
      case 6582: {
        Place(TPlace::Map);
        TDocumentMapPanel* map = nullptr;
        // (The panel declares no meta-object of its own: found by its C++ type.)
        for (QWidget* widget : MainForm().findChildren<QWidget*>())
          if (auto* panel = dynamic_cast<TDocumentMapPanel*>(widget); panel && panel->isVisible()) map = panel;
        if (!map || !map->HasEntries()) return true;
        const int32_t last = static_cast<int32_t>(map->Items().Items.size()) - 1;
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, QPoint(map->TextStart(last) + 4, map->LineTop(last) + 4));
        Settle();
        return true;
      }
      case 9340:
        Place(TPlace::List);
        CommandDispatcher().ExecuteCommand(9341);
        return true;
      case 9351: {
        // A second item typed after the list's line, then started as a list of its own.
        const auto [par, at] = Find("A listed line");
        SetCaretPos(doc, TDocPos{par, doc.ParAt(par)->CharCount() - 1}, cmDeselect);
        QWidget& surface = DocFormWidgetOf(doc)->Surface();
        surface.setFocus();
        QTest::keyClick(&surface, Qt::Key_Return);
        QTest::keyClicks(&surface, QStringLiteral("Second"));
        Settle();
        CommandDispatcher().ExecuteCommand(9350);
        Settle();
        return true;
      }
      case 15050:
      case 15051:
      case 15052:
      case 15053:
      case 15054:
      case 15055:
      case 15056:
      case 15057: {
        const auto [par, at] = Find("Colours: ");
        SetSelection(doc, par, at + 9, 0, at + 10, par);
        Settle();
        return true;
      }
      case 15650:
      case 15651:
      case 15652:
      case 15653:
      {
        // A continuous break put in, the caret at the end of the paragraph it ends.
        Place(TPlace::Text);
        CommandDispatcher().ExecuteCommand(3080);
        Settle();
        for (int32_t par = 0; par < doc.ParCount(); ++par)
          if (const TPar* p = doc.ParAt(par); p && p->GetSectionBreak() && p->CharCount() > 0) {
            SetCaretPos(doc, TDocPos{par, p->CharCount() - 1}, cmDeselect);
            break;
          }
        Settle();
        return true;
      }
      case 90080: CommandDispatcher().ExecuteCommand(90060); return true;
      default:
        if (command >= 90107 && command <= 90113) {
          while (Documents().DocCount() < command - 90100 + 1) Documents().NewDocumentQuietly();
          Settle();
          return true;
        }
        return false;
    }
  }

  std::string RunAndDescribe(int32_t command, const TReach& reach, int pictureWait = 0) {
    // The paste commands paste what another program copied, not what the commands before them
    // copied from the very place they paste over (unless the state made for them is a copy).
    // (The table paste commands want the copied cells they were enabled for.)
    if (!FKeepClipboard && (command == 3360 || command == 3380 || command == 3400)) {
      QApplication::clipboard()->setText(QStringLiteral("pasted from elsewhere"));
      QApplication::processEvents();
    }
    // A help page opens at most once in three seconds (a double F1 opens one): the one before
    // has had its time.
    if (command == 100000 || command == 100070) QTest::qWait(3100);
    const TLook before = Look(command);
    std::vector<std::string> dialogs, popups;
    QTimer watch;
    watch.setInterval(10);
    QPointer<QWidget> lastModal;
    int sameModal = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popups.push_back(FromQtText(popup->windowTitle().isEmpty() ? QString::fromLatin1(popup->metaObject()->className())
                                                                   : popup->windowTitle()));
        popup->close();
        return;
      }
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      if (modal != lastModal) {
        lastModal = modal;
        sameModal = 0;
        dialogs.push_back(FromQtText(modal->windowTitle()));
      }
      if (++sameModal == 1) {
        QTest::keyClick(modal, Qt::Key_Escape);
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
        if (sameModal > 3) modal->hide();
      }
    });
    watch.start();
    closeCatcher.Asked = false;
    if (reach.Action) {
      reach.Action->trigger();
    } else if (reach.Button) {
      reach.Button->click();
    } else if (reach.Key) {
      PressKey(reach.Key);
    } else {
      CommandDispatcher().ExecuteCommand(command);
    }
    Settle();
    TLook after = Look(command);
    std::vector<std::string> effects = Effects(before, after, dialogs, popups);
    // Another program started by the command notes its call a moment later, and a dialog or a
    // message may come from the event loop's next turn: with nothing to show yet, the test waits
    // (half a second at most, or as long as the picture is waited for) for one of those and then
    // looks again. The watch keeps closing what opens meanwhile.
    if (effects.empty() &&
        QTest::qWaitFor(
            [&] {
              return !dialogs.empty() || !popups.empty() || DesktopLogSize() != before.DesktopLog ||
                     MessageCount() != before.Messages || OtherWindows() != before.Windows ||
                     (pictureWait > 0 && WindowPictureDigest() != before.Picture);
            },
            std::max(500, pictureWait))) {
      Settle();
      after = Look(command);
      effects = Effects(before, after, dialogs, popups);
    }
    watch.stop();

    // What the command left open goes before the next one runs.
    for (QWidget* window : OtherWindows())
      if (!before.Windows.count(window)) window->close();
    if (after.CommandState != before.CommandState && command != 360) {
      CommandDispatcher().ExecuteCommand(command);  // a switch goes back
      Settle();
    }
    std::string joined;
    for (const std::string& effect : effects) joined += (joined.empty() ? "" : "; ") + effect;
    // What a dialog, a message, a file or the clipboard leaves behind does not change what the
    // next command finds.
    const bool documentChanged = after.DocDigest != before.DocDigest || after.UndoSerial != before.UndoSerial ||
                                 after.RedoSerial != before.RedoSerial || after.Modified != before.Modified;
    if (after.DocCount != before.DocCount || after.Active != before.Active || after.Zoom != before.Zoom ||
        after.ViewMode != before.ViewMode || (after.Picture != before.Picture && !documentChanged) ||
        after.Lists != before.Lists || after.Toolbars != before.Toolbars)
      dirty = TDirty::Windows;
    else if (documentChanged && dirty == TDirty::No)
      dirty = TDirty::Document;
    return joined;
  }

  // What a person sees change between two looks, with the dialogs and pop-up menus that came.
  std::vector<std::string> Effects(const TLook& before, const TLook& after, const std::vector<std::string>& dialogs,
                                   const std::vector<std::string>& popups) {
    std::vector<std::string> effects;
    for (const std::string& title : dialogs) effects.push_back("dialog \"" + title + "\"");
    for (QWidget* window : after.Windows)
      if (!before.Windows.count(window)) effects.push_back("window \"" + FromQtText(window->windowTitle()) + "\"");
    if (!popups.empty()) effects.push_back("menu opened");
    if (closeCatcher.Asked) effects.push_back("asks the program to close");
    if (after.Messages > before.Messages) effects.push_back("message \"" + LastMessage() + "\"");
    if (after.DocCount != before.DocCount || after.Active != before.Active) effects.push_back("documents changed");
    else if (after.DocDigest != before.DocDigest || after.UndoSerial != before.UndoSerial ||
             after.RedoSerial != before.RedoSerial || after.Modified != before.Modified)
      effects.push_back("document changed");
    else if (after.Caret.Par != before.Caret.Par || after.Caret.Char != before.Caret.Char || after.Selection != before.Selection)
      effects.push_back("selection moved");
    if (after.Zoom != before.Zoom || after.ViewMode != before.ViewMode) effects.push_back("view changed");
    if (after.Clipboard != before.Clipboard) effects.push_back("clipboard changed");
    if (after.DesktopLog != before.DesktopLog) effects.push_back("another program asked");
    for (const auto& [path, stamp] : after.Files) {
      const auto old = before.Files.find(path);
      if (old == before.Files.end() || old->second != stamp) {
        effects.push_back("file written: " + fs::path(path).filename().string());
        break;
      }
    }
    if (after.CommandState != before.CommandState) effects.push_back("check mark changed");
    if (effects.empty() && after.Lists != before.Lists) effects.push_back("menu list changed");
    if (effects.empty() && after.Toolbars != before.Toolbars) effects.push_back("toolbars changed");
    if (effects.empty() && after.Enabled != before.Enabled) effects.push_back("other commands enabled or disabled");
    if (effects.empty() && after.Picture != before.Picture) effects.push_back("window picture changed");
    if (effects.empty() && after.StatusBar != before.StatusBar) effects.push_back("status bar changed");
    if (after.WritingStatistics != before.WritingStatistics) effects.push_back("writing time and speed changed");
    return effects;
  }

  std::string LastMessage() {
    std::string text = !presenter.PlainShown.empty() ? presenter.PlainShown.back().second : std::string();
    if (!presenter.Shown.empty()) text = presenter.Shown.back().Text;
    for (char& c : text)
      if (c == '\r' || c == '\n' || c == '|') c = ' ';
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
  }

  static std::string FromQtText(const QString& text) {
    std::string out = text.toStdString();
    for (char& c : out)
      if (c == '|') c = '/';
    return out;
  }

  // The Qt key that makes a virtual key, found by asking the program's own translation.
  static std::map<uint8_t, int> QtKeysOfVirtualKeys() {
    std::map<uint8_t, int> keys;
    std::vector<int> candidates;
    for (int key = Qt::Key_Space; key <= Qt::Key_AsciiTilde; ++key) candidates.push_back(key);
    for (int key = Qt::Key_Escape; key <= Qt::Key_PageDown; ++key) candidates.push_back(key);
    for (int key = Qt::Key_F1; key <= Qt::Key_F24; ++key) candidates.push_back(key);
    candidates.push_back(Qt::Key_Menu);
    for (int key : candidates) {
      const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
      const TKeyStroke stroke = KeyStrokeOfEvent(event);
      if (stroke.VirtualKey && !keys.count(stroke.VirtualKey)) keys[stroke.VirtualKey] = key;
    }
    return keys;
  }

  // Presses a bound key at the document window the way a person does; one-stroke keys whose
  // virtual key Qt cannot make go to the hot-key manager's own key entry.
  void PressKey(uint32_t key) {
    static const std::map<uint8_t, int> keys = QtKeysOfVirtualKeys();
    const auto shift = static_cast<uint8_t>(key & 0xFF);
    const auto first = static_cast<uint8_t>((key >> 8) & 0xFF);
    const auto second = static_cast<uint8_t>((key >> 16) & 0xFF);
    Qt::KeyboardModifiers modifiers;
    if (shift & kShiftStateShift) modifiers |= Qt::ShiftModifier;
    if (shift & kShiftStateCtrl) modifiers |= Qt::ControlModifier;
    if (shift & kShiftStateAlt) modifiers |= Qt::AltModifier;
    QWidget* target = QApplication::focusWidget();
    if (TDocFormWidget* window = DocFormWidgetOf(Doc())) target = &window->Surface();
    const auto qtKey = keys.find(first);
    if (!target || qtKey == keys.end() || second) {
      HotKeyManager().LookupKey(shift, first);
      if (second) HotKeyManager().LookupKey(0, second);
      return;
    }
    QTest::keyClick(target, static_cast<Qt::Key>(qtKey->second), modifiers);
    if (second) {
      const auto next = keys.find(second);
      if (next != keys.end()) QTest::keyClick(target, static_cast<Qt::Key>(next->second), Qt::NoModifier);
    }
  }

  // The caption a person reads for a command.
  static std::string Caption(int32_t command) {
    if (command >= kDropDownList) return "drop-down of " + Caption(command - kDropDownList);
    std::string caption = CommandManager().GetMenuCaption(command, false);
    for (char& c : caption)
      if (c == '|') c = '/';
    return caption;
  }

  void AddMenuReaches(QMenu& menu, const std::string& path, TPlace place, std::map<int32_t, TCensusEntry>& census) {
    for (QAction* action : menu.actions()) {
      if (action->isSeparator()) continue;
      const std::string caption = FromQtText(action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
      if (QMenu* submenu = action->menu()) {
        emit submenu->aboutToShow();
        AddMenuReaches(*submenu, path + " > " + caption, place, census);
        continue;
      }
      const int32_t tag = action->data().toInt();
      if (action->property("Generated").toBool()) {
        // A list's item: a recent document or a favourite counts under its list, an open
        // window's item under its own command.
        const char* kind = action->property("Recent").toBool()     ? "Recent"
                           : action->property("Favorite").toBool() ? "Favorite"
                                                                   : nullptr;
        const int32_t command = kind ? (std::string(kind) == "Recent" ? kRecentDocumentsList : kFavoritesList) : tag;
        if (!kind && (tag <= 0 || !IsOrdinaryMenuTag(tag))) continue;  // separators, markers, "(Empty)"
        TReach reach{path + " > " + caption, place, action, nullptr, 0};
        reach.Generated = true;
        reach.Tag = tag;
        reach.Kind = kind;
        census[command].Reaches.push_back(reach);
        continue;
      }
      if (tag <= 0 || !IsOrdinaryMenuTag(tag)) continue;
      census[tag].Reaches.push_back({path + " > " + caption, place, action, nullptr, 0});
    }
  }

  // Every item of the main menu's generated lists, submenus first.
  static void ForEachGeneratedItem(const std::function<void(QAction&)>& visit) {
    std::function<void(QMenu&)> walk = [&](QMenu& menu) {
      for (QAction* action : menu.actions()) {
        if (QMenu* submenu = action->menu()) walk(*submenu);
        else if (action->property("Generated").toBool()) visit(*action);
      }
    };
    for (QAction* top : MainForm().menuBar()->actions())
      if (QMenu* menu = top->menu()) walk(*menu);
  }

  // A toolbar button's drop-down as the arrow opens it: the button tells its menu that it is the
  // opener, and the menu builds its items.
  static QMenu* OpenDropDown(TToolbarButton& button) {
    QMenu* menu = button.menu();
    if (!menu) return nullptr;
    if (button.OnMenuArrowPressed) button.OnMenuArrowPressed(button);
    emit menu->aboutToShow();
    return menu;
  }

  // The usable leaf items of a menu, submenus first, each with its place among them; a menu
  // shown as a grid of cells holds its items in the grid.
  static void ForEachItem(QMenu& menu, const std::function<void(QAction&, int)>& visit) {
    int index = 0;
    std::function<void(QMenu&)> walk = [&](QMenu& level) {
      std::vector<QAction*> actions;
      if (const TMenuGrid* grid = MenuGridOf(level))
        for (int i = 0; i < grid->ItemCount(); ++i) actions.push_back(grid->Item(i));
      else
        for (QAction* action : level.actions()) actions.push_back(action);
      for (QAction* action : actions) {
        if (QMenu* submenu = action->menu()) {
          emit submenu->aboutToShow();
          walk(*submenu);
        } else if (!action->isSeparator() && action->isVisible() && action->isEnabled()) {
          visit(*action, index++);
        }
      }
    };
    walk(menu);
  }

  // The reach as it stands now: a generated list's item is looked up again in the menus, a
  // drop-down's item in the drop-down opened again.
  static TReach Current(const TReach& reach) {
    if (!reach.Generated) return reach;
    TReach current = reach;
    current.Action = nullptr;
    if (reach.Opener) {
      TToolbarButton* opener = nullptr;
      for (auto* button : MainForm().findChildren<TToolbarButton*>())
        if (button->Tag() == reach.Opener && button->menu() && (!opener || button->isVisible())) opener = button;
      if (QMenu* menu = opener ? OpenDropDown(*opener) : nullptr)
        ForEachItem(*menu, [&](QAction& action, int index) {
          // Texts such as the current time change between two openings and the places stay; a
          // recent file or a favourite is the same item only under the same name.
          const bool named = action.property("Recent").toBool() || action.property("Favorite").toBool();
          if (!current.Action && action.data().toInt() == reach.Tag &&
              (action.text() == reach.ItemText || (!named && index == reach.ItemIndex)))
            current.Action = &action;
        });
      return current;
    }
    ForEachGeneratedItem([&](QAction& action) {
      if (!current.Action && action.data().toInt() == reach.Tag && (!reach.Kind || action.property(reach.Kind).toBool()))
        current.Action = &action;
    });
    return current;
  }

  // Where a toolbar button shows: on the side panel's format palette or headings page, else on
  // the main window's toolbars.
  static TPlace ButtonPlace(const QWidget& button) {
    const TControlBoard* board = Board();
    if (!board) return TPlace::Text;
    if (const QToolBar* bar = board->PageToolbar(cbpFormatPalette); bar && bar->isAncestorOf(&button))
      return TPlace::FormatPalette;
    if (const QToolBar* bar = board->PageToolbar(cbpHeadings); bar && bar->isAncestorOf(&button)) return TPlace::Map;
    return TPlace::Text;
  }

  // A picture of a menu as it opens.
  static void SaveMenuPicture(QMenu& menu, const std::string& name) {
    menu.popup(MainForm().mapToGlobal(QPoint(20, 40)));
    QApplication::processEvents();
    EXPECT_TRUE(menu.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
    menu.hide();
    QApplication::processEvents();
  }

  // The document window's context menu at the place, as the Menu key opens it at the caret.
  QMenu* OpenContextMenu(TPlace place) {
    Place(place);
    return programtest::OpenContextMenu(Doc());
  }

  // The menu a right click on a status bar panel opens; a pop-up that is not one of the status
  // bar's menus (the bookmarks' list) is closed and gives none.
  static QMenu* OpenStatusBarMenu(QLabel& panel) {
    const QPoint at = panel.rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, panel.mapToGlobal(at));
    QApplication::sendEvent(&panel, &click);
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    auto* menu = qobject_cast<QMenu*>(popup);
    for (const char* name : {"STATBAR", "STATBAR_SPLCHCK", "STATBAR_WRITINGDATA"})
      if (menu && menu == MainForm().GetPopupMenu(name)) return menu;
    if (popup) popup->close();
    QApplication::processEvents();
    return nullptr;
  }

  // The place, made ready for the reach as a person makes it: an item of a context menu is
  // chosen from the menu opened there (the menu takes in what it was opened over: the field,
  // the hyperlink, the notes), every other reach needs the place only.
  void PlaceFor(const TReach& reach, TPlace place) {
    if (reach.Where.rfind("context ", 0) != 0) {
      Place(place);
      return;
    }
    if (QMenu* menu = OpenContextMenu(place)) {
      menu->hide();
      QApplication::processEvents();
    }
  }

  // The menus, the context menus' parts and the toolbars follow the document's state now.
  void RefreshStates() {
    MainForm().UpdateCommandStates();
    for (const char* part : {"CLIPBRD", "TXTFMT", "OBJ", "FIELD", "HLINK", "TOC", "NOTEREF", "NOTE", "LIST", "TABLE", "STATBAR",
                             "STATBAR_SPLCHCK", "STATBAR_WRITINGDATA", "DOCMAP"})
      if (QMenu* menu = MainForm().GetPopupMenu(part)) emit menu->aboutToShow();
    Toolbars().UpdateStates();
  }

  // The reach is there for a person to use: shown and enabled.
  static bool Usable(int32_t command, const TReach& reach) {
    if (reach.Generated && !reach.Action) return false;  // the list no longer holds the item
    if (reach.Action) return reach.Action->isVisible() && reach.Action->isEnabled();
    if (reach.Button) return reach.Button->isVisible() && reach.Button->isEnabled();
    return CommandDispatcher().IsCommandEnabled(command);
  }

  // What may differ from a fresh start: nothing, the census document only, or more.
  bool FKeepClipboard = false;
  enum class TDirty { No, Document, Windows };
  TDirty dirty = TDirty::Windows;
  static constexpr int32_t kFreshZoom = 120;
  TDoc* freshDoc = nullptr;  // the census document as opened
  int freshViewMode = 0;
  std::string freshRtf;  // what it wrote then
  QPoint freshScroll;
  int freshCopies = 0, undoneToFresh = 0;
  QImage windowPicture, statusPicture;

  void RunCensus(int32_t first, int32_t last, const std::string& part);

  // ---- the spelling pop-up

  // A word the spelling pop-up opens over: the text that holds it, the character a person
  // right-clicks (counted from the text's start) and the word as the spelling check takes it.
  struct TSpellingWord {
    const char* Text;
    int32_t Click;
    const char* Word;
  };

  // The window point in the middle of the character of the word a person right-clicks.
  QPoint SpellingWordPoint(const TSpellingWord& word) {
    Place(TPlace::Text);
    TDoc& doc = Doc();
    const auto [par, at] = Find(word.Text);
    SetCaretPos(doc, TDocPos{par, at + word.Click}, cmDeselect);
    Settle();
    TDocForm& form = *DocFormWidgetOf(doc)->Form();
    TDocView& view = form.View();
    view.UpdateCaretShape();
    view.CalcCaretPoint();
    const TPoint point = form.DocToWindowPoint({view.CaretX, view.CaretY});
    return {point.X + view.CaretShape.XOffset + 1, point.Y + std::max(1, view.CaretShape.Height / 2)};
  }

  // The spelling pop-up a right click on the word opens; none when no menu or another menu opens.
  QMenu* OpenSpellingPopup(const TSpellingWord& word) {
    const QPoint at = SpellingWordPoint(word);
    TDocFormWidget& window = *DocFormWidgetOf(Doc());
    if (!window.Surface().rect().contains(at)) {
      ADD_FAILURE() << "the misspelt word lies outside the window";
      return nullptr;
    }
    QTest::mouseClick(&window.Surface(), Qt::RightButton, Qt::NoModifier, at);
    QApplication::processEvents();
    QMenu* menu = window.LastPopup();
    if (!menu || !menu->isVisible()) return nullptr;
    if (!MenuActionOf(*menu, kIgnoreAll)) {
      menu->hide();
      QApplication::processEvents();
      return nullptr;
    }
    return menu;
  }

  // An item of the spelling pop-up: the captions from the top, and its command (suggestions and
  // languages have none of their own).
  struct TSpellingItem {
    std::vector<QString> Path;
    int32_t Tag = 0;
    bool Checked = false;
    std::string Where() const {
      std::string where = "spelling pop-up";
      for (const QString& caption : Path) where += " > " + FromQtText(QString(caption).remove(QLatin1Char('&')));
      return where;
    }
  };
  static void CollectSpellingItems(QMenu& menu, const std::vector<QString>& path, std::vector<TSpellingItem>& items) {
    for (QAction* action : menu.actions()) {
      if (action->isSeparator()) continue;
      std::vector<QString> itemPath = path;
      itemPath.push_back(action->text());
      if (QMenu* submenu = action->menu()) {
        emit submenu->aboutToShow();
        CollectSpellingItems(*submenu, itemPath, items);
        continue;
      }
      items.push_back({itemPath, action->data().toInt(), action->isChecked()});
    }
  }
  // The item in a pop-up opened again: a command by its number, the others by their captions.
  static QAction* FindSpellingItem(QMenu& menu, const TSpellingItem& item) {
    if (item.Tag > 0) return MenuActionOf(menu, item.Tag);
    QMenu* level = &menu;
    for (size_t i = 0; i < item.Path.size(); ++i) {
      QAction* found = nullptr;
      for (QAction* action : level->actions())
        if (!action->isSeparator() && action->text() == item.Path[i]) found = action;
      if (!found) return nullptr;
      if (i + 1 == item.Path.size()) return found->menu() ? nullptr : found;
      if (!found->menu()) return nullptr;
      level = found->menu();
      emit level->aboutToShow();
    }
    return nullptr;
  }

  // The word lists the spelling pop-up changes (each spellchecker's Ignore All list and user
  // dictionaries, the AutoCorrect rule of the misspelt word, the recent languages), kept so that
  // each item finds them as the first one did and the later tests as they were.
  struct TSpellingLists {
    std::map<std::string, TWordList> Words;
    std::vector<uint32_t> Languages;
    int32_t Language = 0;
    std::string Word;  // the word an AutoCorrect rule would take
    bool HadRule = false;
  };
  static std::string ListKey(size_t spellchecker, const std::string& name) {
    return std::to_string(spellchecker) + ":" + name;
  }
  TSpellingLists KeepSpellingLists(const TSpellingWord& word) {
    TSpellingLists kept;
    TSpellcheckManager& manager = SpellcheckManager();
    for (size_t i = 0; i < manager.Spellcheckers.size(); ++i) {
      TSpellchecker& spellchecker = *manager.Spellcheckers[i];
      if (spellchecker.IgnoreAllList) kept.Words[ListKey(i, "")] = spellchecker.IgnoreAllList->Words;
      for (const TSpellchecker::TLexiconItem& item : spellchecker.EditableLexicons)
        if (item.Lexicon) kept.Words[ListKey(i, item.FileName)] = item.Lexicon->Words;
    }
    kept.Languages = LangManager().History;
    const auto [par, at] = Find(word.Text);
    kept.Language = GetLanguageAt(Doc(), par, at);
    kept.Word = word.Word;
    kept.HadRule = AutocorrectManager().GetLangOptions(kept.Language).IndexOfLeft(kept.Word) >= 0;
    return kept;
  }
  void RestoreSpellingLists(const TSpellingLists& kept) {
    TSpellcheckManager& manager = SpellcheckManager();
    for (size_t i = 0; i < manager.Spellcheckers.size(); ++i) {
      TSpellchecker& spellchecker = *manager.Spellcheckers[i];
      const auto restore = [&](TSpellcheckLexicon& lexicon, const std::string& name) {
        const auto found = kept.Words.find(ListKey(i, name));
        if (found != kept.Words.end()) lexicon.Words = found->second;
        else lexicon.Words.Clear();  // a user dictionary the item made
      };
      if (spellchecker.IgnoreAllList) restore(*spellchecker.IgnoreAllList, "");
      for (const TSpellchecker::TLexiconItem& item : spellchecker.EditableLexicons)
        if (item.Lexicon) restore(*item.Lexicon, item.FileName);
    }
    LangManager().History = kept.Languages;
    TAutocorrectLangOptions& rules = AutocorrectManager().GetLangOptions(kept.Language);
    const int rule = rules.IndexOfLeft(kept.Word);
    if (rule >= 0 && !kept.HadRule) {
      rules.DeletePair(rule);
      AutocorrectManager().RulesChanged(kept.Language);
    }
    manager.InvalidateResults();
    if (TDoc* doc = Documents().ActiveDoc()) RepaintSpellMarks(*doc);
    Settle();
  }
  // The census document's misspelt word.
  static constexpr TSpellingWord kMisspelt{"wrod", 2, "wrod"};
  static constexpr int32_t kIgnoreAll = 813;
  testsupport::TempDir work;
  testsupport::TempDir desktopBin;
  testsupport::TempDir extended;
  std::string savedPath;
  fs::path source;  // the census document, found before the program moves the current folder
  TCloseCatcher closeCatcher;
};

// The census of the commands first..last; the menus' pictures with the first part.
void CommandCensusProgramTest::RunCensus(int32_t first, int32_t last, const std::string& part) {
  // Something another program copied waits on the clipboard, so the paste commands have work.
  QApplication::clipboard()->setText(QStringLiteral("pasted from elsewhere"));
  fs::create_directories(work.Path());
  fs::copy_file(source, work / "gone.rtf", fs::copy_options::overwrite_existing);
  ASSERT_TRUE(Documents().OpenDocumentFile(work / "gone.rtf", kFormatDetect, omOrdinary));
  fs::remove(work / "gone.rtf");
  OpenFresh();
  // The menus' generated lists hold items: a favourite (a copy of the census document), and
  // among the recent documents the census document and one whose file has gone since.
  fs::copy_file(source, work / "favourite.rtf", fs::copy_options::overwrite_existing);
  CommandDispatcher().ExecuteCommandWithData(200600, TAddToFavoritesOptions{work / "favourite.rtf", ""});
  // French leads the recent languages, as the language dialog leaves them once French was chosen:
  // the language drop-down then offers a language the census document's text does not have.
  LangManager().AddToHistory(0x040C);
  // Every status bar panel shows, as the status bar's dialog leaves them once each is ticked: the
  // writing panels' menu is offered then as well.
  {
    bool ticked = false;
    TOnNextModal<TCustomizeStatusBar> tick([&](TCustomizeStatusBar& form) {
      for (int i = 0; i < form.ChkLstBx->count(); ++i) form.ChkLstBx->item(i)->setCheckState(Qt::Checked);
      ticked = true;
      form.DlgButtons()->Buttons[dbkOK]->Click();
    });
    CommandDispatcher().ExecuteCommand(644);
    ASSERT_TRUE(ticked) << "the status bar's dialog did not open";
    Settle();
  }

  std::map<int32_t, TCensusEntry> census;
  MainForm().UpdateCommandStates();
  int menuIndex = 0;
  for (QAction* top : MainForm().menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    emit menu->aboutToShow();
    const std::string name = FromQtText(top->text().remove(QLatin1Char('&')));
    ++menuIndex;
    if (first == 0) SaveMenuPicture(*menu, "census-menu-" + std::to_string(menuIndex) + "-" + name + ".png");
    AddMenuReaches(*menu, "menu " + name, TPlace::Text, census);
  }
  for (TPlace place : {TPlace::Text, TPlace::Table, TPlace::Field, TPlace::Note, TPlace::NoteRef, TPlace::Picture,
                       TPlace::List, TPlace::Link}) {
    QMenu* menu = OpenContextMenu(place);
    ASSERT_NE(menu, nullptr) << "no context menu at the " << PlaceName(place);
    std::string file = std::string("census-context-") + PlaceName(place) + ".png";
    std::replace(file.begin(), file.end(), ' ', '-');
    if (first == 0) {
      EXPECT_TRUE(menu->grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + file)));
    }
    // The menu's items are the main window's context-menu parts; they stay once it closes.
    AddMenuReaches(*menu, std::string("context ") + PlaceName(place), place, census);
    menu->hide();
    QApplication::processEvents();
  }
  // The status bar's menus, as a right click on each shown panel opens them, in a window wide
  // enough for every panel.
  Place(TPlace::Text);
  const QSize windowSize = MainForm().size();
  MainForm().resize(2000, windowSize.height());
  Settle();
  std::set<QMenu*> statusMenus;
  for (QLabel* panel : MainForm().statusBar()->findChildren<QLabel*>()) {
    if (!panel->isVisible() || !panel->objectName().startsWith(QStringLiteral("StatusPanel"))) continue;
    QMenu* menu = OpenStatusBarMenu(*panel);
    if (!menu) continue;
    const std::string where = "status bar " + FromQtText(panel->objectName()) + " menu";
    if (statusMenus.insert(menu).second) {
      if (first == 0) {
        EXPECT_TRUE(menu->grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/census-" +
                                                             FromQtText(panel->objectName()) + "-menu.png")));
      }
      AddMenuReaches(*menu, where, TPlace::Text, census);
    }
    menu->hide();
    QApplication::processEvents();
  }
  MainForm().resize(windowSize);
  Settle();
  for (const char* name : {"STATBAR", "STATBAR_SPLCHCK", "STATBAR_WRITINGDATA"})
    EXPECT_TRUE(statusMenus.count(MainForm().GetPopupMenu(name))) << "no right click on a panel opened the menu " << name;
  // The document map's menu, as the right button opens it over the map.
  Place(TPlace::Map);
  {
    QWidget* map = MainForm().findChild<QWidget*>(QStringLiteral("DocumentMap"));
    ASSERT_TRUE(map && map->isVisible()) << "the document map did not show";
    QPointer<QMenu> mapMenu;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        mapMenu = menu;
        if (first == 0) {
          EXPECT_TRUE(menu->grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/census-map-menu.png")));
        }
        menu->close();
      }
    });
    watch.start(20);
    QTest::mousePress(map, Qt::RightButton, {}, QPoint(10, 10));
    watch.stop();
    QTest::mouseRelease(map, Qt::RightButton, {}, QPoint(10, 10));
    ASSERT_TRUE(mapMenu) << "the right button over the document map opened no menu";
    emit mapMenu->aboutToShow();
    AddMenuReaches(*mapMenu, "document map menu", TPlace::Map, census);
  }
  // The side panel's format palette page makes its buttons the first time it shows.
  Place(TPlace::FormatPalette);
  Place(TPlace::Text);
  for (auto* button : MainForm().findChildren<TToolbarButton*>())
    if (button->Tag() > 0 && button->Tag() < kCommandMoreButtons) {
      const TPlace place = ButtonPlace(*button);
      census[button->Tag()].Reaches.push_back(
          {place == TPlace::Text ? "toolbar" : std::string("side panel ") + PlaceName(place), place, nullptr, button, 0});
    }
  // The items of the shown buttons' drop-downs, once per command.
  Place(TPlace::Text);
  std::set<int32_t> droppedDown;
  for (auto* button : MainForm().findChildren<TToolbarButton*>()) {
    const int32_t tag = button->Tag();
    if (tag <= 0 || tag >= kCommandMoreButtons || !button->menu() || droppedDown.count(tag)) continue;
    // (A side panel's button shows with its page.)
    const TPlace place = ButtonPlace(*button);
    if (place != TPlace::Text) Place(place);
    if (!button->isVisible()) {
      if (place != TPlace::Text) Place(TPlace::Text);
      continue;
    }
    droppedDown.insert(tag);
    QMenu* menu = OpenDropDown(*button);
    ForEachItem(*menu, [&](QAction& action, int index) {
      TReach reach{"drop-down " + Caption(tag) + " > " + FromQtText(action.text().remove(QLatin1Char('&'))), place,
                   &action, nullptr, 0};
      reach.Generated = true;
      reach.Tag = action.data().toInt();
      reach.Opener = tag;
      reach.ItemText = action.text();
      reach.ItemIndex = index;
      census[kDropDownList + tag].Reaches.push_back(reach);
    });
    if (place != TPlace::Text) Place(TPlace::Text);
  }
  for (int32_t command : HotKeyManager().CommandsWithKeys())
    for (uint32_t key : HotKeyManager().GetKeysOfCommand(command))
      census[command].Reaches.push_back({"key " + THotKeyManager::HotKeyToText(key), TPlace::Text, nullptr, nullptr, key});
  census.erase(0);  // the first strokes of two-stroke keys
  ASSERT_GT(census.size(), 200u) << "the census found too few commands to be looking at the real program";
  // The list commands are reached too: the generated lists' items and the items whose caption
  // the program supplies.
  for (int32_t list : {kFavoritesList, kRecentDocumentsList, 660, 90105, 90400}) {
    const auto found = census.find(list);
    ASSERT_TRUE(found != census.end() && std::any_of(found->second.Reaches.begin(), found->second.Reaches.end(),
                                                     [](const TReach& reach) { return reach.Action != nullptr; }))
        << "no menu item of the list command " << list << " \"" << Caption(list) << "\" was found";
  }
  ASSERT_TRUE(census.count(kDropDownList + 120)) << "the census did not open the drop-down of the Open button";
  std::erase_if(census, [&](const auto& entry) {
    const int32_t command = entry.first >= kDropDownList ? entry.first - kDropDownList : entry.first;
    return command < first || command > last;
  });

  std::vector<std::string> failures;
  std::ostringstream report;
  report << "| command | caption | reached by | enabled | effect |\n|---|---|---|---|---|\n";
  for (auto& [command, entry] : census) {
    std::string reachedBy;
    for (const TReach& reach : entry.Reaches) reachedBy += (reachedBy.empty() ? "" : "; ") + reach.Where;
    const TNotBuiltCommand* notBuilt = FindNotBuiltCommand(command);
    std::string enabledText;
    if (notBuilt) {
      // Disabled wherever it is offered, and nothing behind it.
      OpenFreshIfNeeded();
      for (const TReach& offered : entry.Reaches) {
        Place(offered.Place);
        RefreshStates();
        const TReach reach = Current(offered);
        if (Usable(command, reach))
          failures.push_back(std::to_string(command) + " \"" + Caption(command) + "\" is listed as not built but enabled (" +
                             reach.Where + ")");
      }
      // With the table set aside, the command must still do nothing.
      OpenFreshIfNeeded();
      Place(entry.Reaches.front().Place);
      std::string effect;
      {
        TNotBuiltTableIgnored ignored;
        RefreshStates();
        Settle();
        if (CommandDispatcher().IsCommandEnabled(command)) effect = RunAndDescribe(command, TReach{});
      }
      RefreshStates();
      if (!effect.empty())
        failures.push_back(std::to_string(command) + " \"" + Caption(command) + "\" is listed as not built (issue " +
                           std::to_string(notBuilt->Issue) + ") but does something: " + effect);
      entry.Effect = "not built yet: " + std::string(notBuilt->Feature) + " (issue " + std::to_string(notBuilt->Issue) + ")";
      enabledText = "no";
    } else {
      for (const TReach& offered : entry.Reaches) {
        OpenFreshIfNeeded();
        PlaceFor(offered, PlaceOf(command, offered.Place));
        RefreshStates();
        const TReach reach = Current(offered);
        if (!Usable(command, reach)) continue;
        entry.EnabledSomewhere = true;
        entry.Effect = RunAndDescribe(command, reach);
        if (!entry.Effect.empty()) {
          entry.Effect = "(" + reach.Where + ") " + entry.Effect;
          break;
        }
      }
      // Nothing where it is offered: the command's work may need another place of the document.
      // (A drop-down has no number of its own to run.)
      for (TPlace place : kEveryPlace) {
        if (!entry.Effect.empty() || command >= kDropDownList) break;
        OpenFreshIfNeeded();
        Place(place);
        if (!CommandDispatcher().IsCommandEnabled(command)) continue;
        entry.EnabledSomewhere = true;
        entry.Effect = RunAndDescribe(command, TReach{});
        if (!entry.Effect.empty()) entry.Effect = std::string("(run at the ") + PlaceName(place) + ") " + entry.Effect;
      }
      // Still nothing: the command waits for a state the census document does not start in.
      if (!entry.EnabledSomewhere && command < kDropDownList) {
        OpenFreshIfNeeded();
        Place(TPlace::Text);
        dirty = TDirty::Windows;
        if (MakeStateFor(command)) {
          RefreshStates();
          // A command of the context menu works on what the menu was opened over.
          TReach reach;
          for (const TReach& offered : entry.Reaches)
            if (offered.Where.rfind("context", 0) == 0)
              if (QMenu* menu = programtest::OpenContextMenu(Doc())) {
                QAction* action = MenuActionOf(*menu, command);
                menu->hide();
                if (action && action->isEnabled()) {
                  reach = offered;
                  reach.Action = action;
                  break;
                }
              }
          if (reach.Action || CommandDispatcher().IsCommandEnabled(command)) {
            entry.EnabledSomewhere = true;
            FKeepClipboard = true;
            entry.Effect = RunAndDescribe(command, reach);
            FKeepClipboard = false;
            if (!entry.Effect.empty()) entry.Effect = "(in a state made for it) " + entry.Effect;
          }
          dirty = TDirty::Windows;
        }
      }
      enabledText = entry.EnabledSomewhere ? "yes" : "no";
      // A command a person can reach is enabled somewhere, or it waits in the table.
      if (!entry.EnabledSomewhere)
        failures.push_back(std::to_string(command) + " \"" + Caption(command) +
                           "\" is enabled in no place of the census document and is not listed as not built (" +
                           reachedBy + ")");
      if (entry.EnabledSomewhere && entry.Effect.empty())
        failures.push_back(std::to_string(command) + " \"" + Caption(command) + "\" is enabled and does nothing (" + reachedBy + ")");
    }
    report << "| " << command << " | " << Caption(command) << " | " << reachedBy << " | " << enabledText << " | "
           << (entry.Effect.empty() ? "-" : entry.Effect) << " |\n";
  }
  report << "\nFresh copies opened: " << freshCopies << "; changes undone back to the fresh copy: " << undoneToFresh << ".\n";
  std::ofstream(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/command-census-" + part + ".md") << report.str();
  std::string all;
  for (const std::string& failure : failures) all += "\n  " + failure;
  EXPECT_TRUE(failures.empty()) << failures.size() << " commands fail the census:" << all;
}


// Five parts, so that they run side by side.
TEST_F(CommandCensusProgramTest, FileAndToolCommandsAreNotBuiltOrDoSomething) { RunCensus(0, 2999, "file-tools"); }
TEST_F(CommandCensusProgramTest, EditCommandsAreNotBuiltOrDoSomething) { RunCensus(3000, 3999, "edit"); }
TEST_F(CommandCensusProgramTest, InsertCommandsAreNotBuiltOrDoSomething) { RunCensus(4000, 5999, "insert"); }
TEST_F(CommandCensusProgramTest, ViewParagraphAndFontCommandsAreNotBuiltOrDoSomething) {
  RunCensus(6000, 14999, "view-paragraph-font");
}
TEST_F(CommandCensusProgramTest, TableWindowAndHelpCommandsAreNotBuiltOrDoSomething) {
  RunCensus(15000, INT32_MAX, "table-window-help");
}

// Every item of the spelling pop-ups that a right click on a misspelt word opens (one with
// suggestions, one without, a doubled word) does something a person sees: each runs on a fresh
// copy of the census document, from the pop-up opened again over the same word, with the word
// lists as they were before the first item (an Ignore All or an Add to Dictionary would otherwise
// leave no misspelling for the items after it). The report goes to command-census-spelling.md;
// the pop-ups' pictures beside it.
TEST_F(CommandCensusProgramTest, SpellingPopupItemsDoSomething) {
  struct TCase {
    TSpellingWord Word;
    const char* Kind;
    bool Suggestions;  // the pop-up offers replacements of the word
    int32_t Offers;    // a command the pop-up of this kind offers
  };
  const TCase cases[] = {
      {kMisspelt, "misspelt", true, 816},
      {{"qzxqjvkw", 3, "qzxqjvkw"}, "without-suggestions", false, 816},
      {{"the the", 5, "the the"}, "doubled", false, 840},
  };
  // The census document with a misspelling that has no suggestions and a doubled word, in
  // paragraphs of their own after the others.
  {
    std::ifstream in(source, std::ios::binary);
    std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t end = rtf.rfind('}');
    ASSERT_NE(end, std::string::npos);
    rtf.insert(end, "\\pard\\plain A qzxqjvkw here.\\par\n\\pard\\plain Said the the word.\\par\n");
    std::ofstream(source, std::ios::binary) << rtf;
  }
  QApplication::clipboard()->setText(QStringLiteral("pasted from elsewhere"));
  // French leads the recent languages, so that the pop-up offers a language besides the word's
  // own; the recent languages are as they were once the test ends.
  struct TKeptLanguages {
    std::vector<uint32_t> Languages = LangManager().History;
    ~TKeptLanguages() { LangManager().History = Languages; }
  } keptLanguages;
  LangManager().AddToHistory(0x040C);
  OpenFresh();

  std::vector<std::string> failures;
  std::ostringstream report;
  report << "| item | command | effect |\n|---|---|---|\n";
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.Kind);
    OpenFreshIfNeeded();
    const TSpellingLists kept = KeepSpellingLists(each.Word);
    QMenu* menu = OpenSpellingPopup(each.Word);
    ASSERT_NE(menu, nullptr) << "a right click on the " << each.Kind << " word opened no spelling pop-up";
    {
      QImage shot = MainForm().grab().toImage();
      QPainter painter(&shot);
      painter.drawPixmap(MainForm().mapFromGlobal(menu->geometry().topLeft()), menu->grab());
      painter.end();
      EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/census-spelling-popup-" +
                                                   each.Kind + ".png")));
    }
    std::vector<TSpellingItem> items;
    CollectSpellingItems(*menu, {}, items);
    menu->hide();
    QApplication::processEvents();
    const auto has = [&](const std::function<bool(const TSpellingItem&)>& test) {
      return std::any_of(items.begin(), items.end(), test);
    };
    EXPECT_TRUE(has([&](const TSpellingItem& item) { return item.Tag == each.Offers; }))
        << "no item of command " << each.Offers;
    EXPECT_EQ(has([](const TSpellingItem& item) { return item.Tag < 0 && item.Path.size() == 1; }), each.Suggestions)
        << "suggestions for the word";

    report << "| **" << each.Kind << " \"" << each.Word.Text << "\"** | | |\n";
    for (const TSpellingItem& item : items) {
      OpenFreshIfNeeded();
      std::string effect;
      QMenu* again = OpenSpellingPopup(each.Word);
      QAction* action = again ? FindSpellingItem(*again, item) : nullptr;
      const bool enabled = action && action->isEnabled();
      if (again) {
        // A person's click closes the pop-up before its item runs.
        again->hide();
        QApplication::processEvents();
      }
      const std::string where = item.Where() + " (" + each.Kind + ")";
      if (!action) {
        failures.push_back(where + " is not offered when the pop-up opens again");
      } else if (!enabled) {
        effect = "disabled";
      } else {
        const TReach reach{where, TPlace::Text, action, nullptr, 0};
        effect = RunAndDescribe(item.Tag > 0 ? item.Tag : 0, reach, 5000);
        // The word's own language chosen again leaves the word as it is: nothing to see.
        if (effect.empty() && !item.Checked) failures.push_back(where + " is enabled and does nothing");
      }
      RestoreSpellingLists(kept);
      // The word lists restored mean the window repaints: the next item starts from a fresh copy.
      dirty = TDirty::Windows;
      report << "| " << item.Where() << " | " << (item.Tag > 0 ? std::to_string(item.Tag) : std::string("-")) << " | "
             << (effect.empty() ? "-" : effect) << " |\n";
    }
  }
  std::ofstream(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/command-census-spelling.md") << report.str();
  std::string all;
  for (const std::string& failure : failures) all += "\n  " + failure;
  EXPECT_TRUE(failures.empty()) << failures.size() << " spelling pop-up items fail the census:" << all;
}

// Show Next Misspelling chosen from the spelling panel's menu as soon as a document has opened,
// before the background check has been through its text, shows the pop-up of the document's
// misspelt word once the check gets there.
// While another program is in front no spelling menu opens; with the program in front again the
// command shows the misspelling.
TEST_F(CommandCensusProgramTest, ShowNextMisspellingOpensNothingWhileAnotherProgramIsInFront) {
  OpenFresh();
  TDocFormWidget& window = *DocFormWidgetOf(Doc());
  const auto shown = [&] {
    QMenu* popup = window.LastPopup();
    return popup && popup->isVisible() && MenuActionOf(*popup, kIgnoreAll);
  };
  // The pass over the document ends first, so that the request is not kept for later.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Doc().BackgroundSpelling != 5; }, 10000));
  QApplication::setActiveWindow(nullptr);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  CommandDispatcher().ExecuteCommand(845);
  QTest::qWait(300);
  EXPECT_FALSE(shown()) << "a menu opened over another program";
  QApplication::setActiveWindow(&MainForm());
  QApplication::processEvents();
  CommandDispatcher().ExecuteCommand(845);
  EXPECT_TRUE(QTest::qWaitFor(shown, 10000)) << "no spelling pop-up came";
  if (QMenu* popup = window.LastPopup()) popup->hide();
}

// A double click on the spelling icon of the status bar moves on to the next spelling problem,
// as its hint says: the pop-up of the misspelt word opens. Over a print preview it does nothing.
TEST_F(CommandCensusProgramTest, ADoubleClickOnTheSpellingIconShowsTheNextMisspelling) {
  OpenFresh();
  QLabel* panel = MainForm().statusBar()->findChild<QLabel*>(QStringLiteral("StatusPanel6"));
  ASSERT_TRUE(panel && panel->isVisible()) << "the spelling panel is not shown";
  TDocFormWidget& window = *DocFormWidgetOf(Doc());
  const auto shown = [&] {
    QMenu* popup = window.LastPopup();
    return popup && popup->isVisible() && MenuActionOf(*popup, kIgnoreAll);
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return Doc().BackgroundSpelling != 5; }, 10000));
  CommandDispatcher().ExecuteCommand(290);  // print preview
  ASSERT_NE(Doc().PrintPreview, 0);
  QTest::mouseDClick(panel, Qt::LeftButton);
  QTest::qWait(300);
  EXPECT_FALSE(shown()) << "a spelling pop-up opened over the print preview";
  CommandDispatcher().ExecuteCommand(290);
  ASSERT_EQ(Doc().PrintPreview, 0);
  QTest::mouseDClick(panel, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor(shown, 10000)) << "no spelling pop-up came";
  const auto [par, at] = Find(kMisspelt.Text);
  EXPECT_EQ(Doc().Edit.Caret.Par, par);
  if (QMenu* popup = window.LastPopup()) popup->hide();
}

TEST_F(CommandCensusProgramTest, ShowNextMisspellingRightAfterOpeningShowsTheMisspeltWord) {
  OpenFresh();
  QLabel* panel = MainForm().statusBar()->findChild<QLabel*>(QStringLiteral("StatusPanel6"));
  ASSERT_TRUE(panel && panel->isVisible()) << "the spelling panel is not shown";
  QMenu* menu = OpenStatusBarMenu(*panel);
  ASSERT_NE(menu, nullptr) << "a right click on the spelling panel opened no menu";
  QAction* next = MenuActionOf(*menu, 845);
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(next->isEnabled());
  menu->hide();
  QApplication::processEvents();
  next->trigger();
  TDocFormWidget& window = *DocFormWidgetOf(Doc());
  const auto shown = [&] {
    QMenu* popup = window.LastPopup();
    return popup && popup->isVisible() && MenuActionOf(*popup, kIgnoreAll);
  };
  EXPECT_TRUE(QTest::qWaitFor(shown, 10000)) << "no spelling pop-up came";
  // At the misspelt word, which the search selected.
  const auto [par, at] = Find(kMisspelt.Text);
  EXPECT_EQ(Doc().Edit.Caret.Par, par);
  EXPECT_EQ(Doc().Edit.Caret.Char, at + 4);
  TDocRange selected{};
  Doc().Edit.Selection.GetBounds(selected);
  EXPECT_EQ(selected.Start.Char, at) << "the misspelt word is selected";
  if (QMenu* popup = window.LastPopup()) popup->hide();
}

}  // namespace
