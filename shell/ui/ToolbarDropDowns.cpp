// The drop-down menus of the toolbar buttons, built when they open, and the colour palette of the
// highlight, font colour and underline colour buttons.
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <map>
#include <memory>

#include "core/DateTime.h"
#include "core/DateTimeFormats.h"
#include "core/DateTimeText.h"
#include "core/MeasureUnits.h"
#include "core/FormatSlots.h"
#include "platform/DateFormat.h"
#include "core/KeyboardLayouts.h"
#include "core/LangManager.h"
#include "core/Messages.h"
#include "core/MenuData.h"
#include "core/MessageServices.h"
#include "core/OptionBlocks.h"
#include "core/FileRoutines.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/SystemRoutines.h"
#include "core/ui/MenuBuilder.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "shell/toolbars/ColorPalette.h"
#include "shell/toolbars/ToolbarStates.h"
#include "shell/CommandManager.h"
#include "shell/commands/FormatCommandRuns.h"
#include "shell/HotKeyManager.h"
#include "shell/toolbars/ToolbarMenus.h"
#include "shell/ui/ColorPal.h"
#include "shell/ui/MenuGrid.h"
#include "core/ui/LangItems.h"
#include "document/Section.h"
#include "document/paint/Thumbnails.h"
#include "platform/ui/QtCanvas.h"
#include "shell/ui/EditColPalForm.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/ToolbarTexts.h"

namespace {

// The command manager's flag while a list picked from a gallery menu is applied.
constexpr uint32_t kGalleryPickFlag = 0x200;

// The items of a menu that are not separators, in order.
std::vector<QAction*> MenuItems(const QMenu& menu) {
  // Hidden actions are left out too, so the column balancing counts only entries that take up
  // room.
  std::vector<QAction*> items;
  for (QAction* action : menu.actions())
    if (!action->isSeparator() && action->isVisible()) items.push_back(action);
  return items;
}

// The sizes of the list gallery's items: bullets, numbering, outline.
constexpr QSize kGalleryItemSizes[] = {{70, 50}, {90, 120}, {120, 200}};

// The underline kinds of the underline menu, in order.
constexpr int32_t kUnderlineKinds[] = {0, 2, 1, 3, 6, 4, 20, 7, 23, 39, 55, 9, 25, 10, 26, 11, 27, 43};

const char* MenuResourceOf(int32_t command) {
  // A null result means the command has no stored layout. BuildGeneralMenu then adds nothing, and
  // DropDownPopup puts in the "(Empty)" entry.
  switch (command) {
    case 100: return "NEW";
    case 120: return "OPEN";
    case 200: return "SAVEDOCAS";
    case 300: return "EMAIL";
    case 1260: return "FAVORITES";
    case 3360: return "PASTEOPTIONS";
    case 3485: return "VAVURORUZECOLLECTSDATA";
    case 3580: return "SYMBOL";
    case 3600: return "INSPIC";
    case 3620: return "INSFILE";
    case 4020: return "CASE";
    case 15670: return "INSSECTBREAK";
    case 15810: return "FMTPALEDIT";
    default: return nullptr;
  }
}

// The menu's default item (shown bold), when the command has one.
int32_t DefaultItemOf(int32_t command) {
  switch (command) {
    // The default document format is an offset into the tags of the NEW menu: format 2 makes the
    // item with tag 1002 bold.
    case 100: return 1000 + Options().General.Templates.DefDocFmt;
    case 300: return 300;
    case 4020: return 4020;
    default: return 0;
  }
}

void MakeDefault(QMenu& menu, QAction& action) {
  // Setting the default action does not change action.font(), so the bold font is stored on the
  // action itself for code that measures or draws with item.font().
  QFont font = action.font();
  font.setBold(true);
  action.setFont(font);
  menu.setDefaultAction(&action);
}

}  // namespace

std::vector<AnsiString> toolbarhost::KeyboardLayoutNames(int& active) {
  std::vector<AnsiString> names;
  // Set before the early return, so the caller gets a defined index even when there is no layout
  // list.
  active = 0;
  if (!KeyboardLayouts) return names;
  KeyboardLayouts->LoadLayouts();
  for (const TKeyboardLayout& layout : KeyboardLayouts->Layouts) names.push_back(layout.Name);
  active = KeyboardLayouts->ActiveIndex;
  return names;
}

std::vector<uint32_t> toolbarhost::RecentLanguages() { return LangManager().History; }

std::vector<std::string> toolbarhost::RecentFiles(int32_t command) {
  TOptionsHolder& options = OptionsHolder();
  if (command == 120) return options.RecentDocs.Paths();
  if (command == 3600) return options.InsertPicture_Files.Paths();
  if (command == 3620) return options.InsertDoc_Files.Paths();
  // Commands without a recent-file list get an empty one, which the menu builder treats as nothing
  // to insert.
  return {};
}

void toolbarhost::ApplyLanguage(IToolbarHost& host, int32_t command, uint32_t language) {
  RunOnCommandDoc([&](TDoc& doc) { ApplyMenuLanguage(doc, command, language); });
  // The toolbar states are refreshed after the document has changed, so the buttons show the new
  // language rather than the old one.
  host.UpdateCommandStates();
}

std::vector<TColumnPreset> toolbarhost::EqualColumnPresets() {
  std::vector<TColumnPreset> presets = ::ColumnPresets(8640);
  // Presets with columns of unequal width are dropped here, so positions in the returned list are
  // not those of the full preset list.
  std::erase_if(presets, [](const TColumnPreset& preset) { return !preset.EqualWidth; });
  return presets;
}

void toolbarhost::ColumnPreviewPage(TPageParams& page, TSectFormat& section) {
  // Page and section get defaults first. Without a document, or with a caret paragraph that has no
  // section, the preview still has complete parameters to draw from.
  InitPageParams(page);
  section = TSectFormat();
  TDoc* doc = CommandManager().CommandDoc();
  if (!doc) return;
  doc->GetPageParamsOfPar(doc->Edit.Caret.Par, page);
  if (const TSection* caretSection = doc->SectionOfPar(doc->Edit.Caret.Par)) section = caretSection->Format;
}

void toolbarhost::ApplyColumns(IToolbarHost& host, const TColumnPreset& preset) {
  TDoc* doc = CommandManager().CommandDoc();
  if (!doc) return;
  // Columns show in page layout view.
  if (doc->ViewMode() != vmPageLayout) CommandManager().Executor().ExecuteCommand(8101);
  // The document looked up above serves only the view check. The change itself goes through
  // RunOnCommandDoc, which supplies its own target.
  RunOnCommandDoc([&](TDoc& target) { ApplyColumnPresetToDoc(target, preset); });
  host.UpdateCommandStates();
}

// The options hold colours as signed numbers, and the cast keeps the bits: 0xFF000000 is stored as
// a negative value and comes back unchanged.
uint32_t TToolbarManager::LastHighlightColor() { return static_cast<uint32_t>(Options().Internal.HiliteCol); }
uint32_t TToolbarManager::LastFontColor() { return static_cast<uint32_t>(Options().Internal.FontCol); }

QMenu* TToolbarManager::MenuOf(int32_t command) {
  // Five menus serve all commands: four have their own member and every other command shares
  // FGeneralMenu. The local points at the member, so a menu created below is stored there and
  // found again on the next call. The returned menu has no items of its own until it is about to
  // show.
  QMenu** menu = &FGeneralMenu;
  const char* name = "ToolbarMenu";
  switch (command) {
    case 702: menu = &FFormatPaletteMenu, name = "FormatPaletteMenu"; break;
    case 15600: menu = &FColumnsMenu, name = "ColumnsMenu"; break;
    case 12440:
    case 12445: menu = &FLanguageMenu, name = "LanguageMenu"; break;
    case 12160: menu = &FUnderlineMenu, name = "UnderlineMenu"; break;
    default: break;
  }
  if (!*menu) {
    *menu = new QMenu(FArea.window());
    (*menu)->setObjectName(QString::fromLatin1(name));
    QMenu* made = *menu;
    // Connected once per menu, when it is created. The menu is captured by value through "made",
    // because "menu" is a local that is gone when the signal fires.
    connect(made, &QMenu::aboutToShow, this, [this, made] {
      // The opening button: the one whose arrow was pressed (or that a command opened), else the
      // one whose menu this is that shows pressed (a long press on the button itself).
      QWidget* opener = nullptr;
      int32_t command = 0;
      // The noted opener counts only if it really carries this menu; one left over from another
      // menu is ignored and the search below takes over.
      if (FMenuOpener && FMenuOpener->menu() == made) {
        opener = FMenuOpener;
        command = FMenuOpener->Tag();
      }
      // Cleared on every opening, otherwise a later opening by a long press would be credited to
      // the button whose arrow was pressed last.
      FMenuOpener = nullptr;
      if (command == 0)
        for (int toolbar : FShownToolbars)
          for (const QPointer<TToolbarRowWidget>& row : FRows[toolbar])
            if (row)
              for (QObject* child : row->children())
                if (auto* button = qobject_cast<TToolbarButton*>(child); button && button->menu() == made && button->isDown()) {
                  opener = button;
                  command = button->Tag();
                }
      // With no opener and no pressed button, the command of the previous drop-down stands in, so
      // whoever opens a shared menu from code has to set FDropDownCommand first.
      if (command == 0) command = FDropDownCommand;
      DropDownPopup(*made, command, opener);
    });
  }
  return *menu;
}

void TToolbarManager::DropDownPopup(QMenu& menu, int32_t command, QWidget* opener) {
  // The sound belongs to openings from a toolbar button; a menu shown without one stays silent.
  if (qobject_cast<TToolbarButton*>(opener)) MessageShell().PlayEventSound(kDropDownSound);
  FDropDownCommand = command;
  // The shared menu is emptied even when another menu is opening, so it does not keep the actions
  // of its last command.
  if (FGeneralMenu) FGeneralMenu->clear();
  // Tall menus are balanced over columns to fit beside the control they drop from.
  QWidget* control = opener ? opener : FindControl(command);
  // The builders called here clear the menu themselves and arrange their own cells, so they return
  // before the general clearing and column layout below.
  switch (command) {
    case 702: BuildFormatPaletteMenu(menu, control); return;
    case 12160: BuildUnderlineMenu(menu); return;
    case 12440:
    case 12445: BuildLanguageMenu(menu, command); return;
    case 15600: BuildColumnsMenu(menu); return;
    default: break;
  }
  menu.clear();
  // These three commands use the shared menu but draw a grid of previews, so they too must skip
  // the plain column layout at the end.
  if (command == 9320 || command == 9321 || command == 9322) {
    BuildListGalleryMenu(menu, command, control);
    return;
  }
  BuildGeneralMenu(menu, command);
  // The entry is disabled, so it tells the user that there is nothing to pick without being
  // something to pick.
  if (menu.actions().isEmpty()) menu.addAction(QStringLiteral("(Empty)"))->setEnabled(false);
  // The date formats and a long list of layout conversions stand in columns.
  ArrangeMenuInColumns(menu);
}

// Fills the shared menu by one of three routes. Layout conversions and date or time formats are
// computed and return early; the rest come from a menu resource. For those the order matters: load
// the nodes, let the host set states, wire the commands, then add favourites, clipboard history
// and recent files, which carry indexes instead of commands and must not pass through the wiring
// loop.
void TToolbarManager::BuildGeneralMenu(QMenu& menu, int32_t command) {
  TToolbarButtonImages& images = GetButtonImages();
  if (command == 3960) {
    int active = 0;
    const std::vector<AnsiString> names = FHost.KeyboardLayoutNames(active);
    for (const TDropDownItem& item : LayoutConversionItems(names, active)) {
      if (item.Separator) {
        menu.addSeparator();
        continue;
      }
      QAction* action = menu.addAction(PlainCaption(ToolbarText(item.Caption)));
      action->setData(item.Tag);
      if (item.Default) MakeDefault(menu, *action);
      if (item.ColumnBreak) action->setProperty("ColumnBreak", true);
      // The tag packs two numbers, the first times 256 plus the second: 259 gives 1 and 3, which
      // go into the command's data.
      const int32_t tag = item.Tag;
      connect(action, &QAction::triggered, this, [this, tag] {
        FDispatcher.ExecuteCommandWithData(204000, TLayoutConversion{2, tag / 256, tag % 256});
      });
    }
    return;
  }
  if (command == 3540 || command == 3560) {
    BuildDateTimeMenu(menu, command);
    return;
  }
  // The recent-file lists: paths from outside, shown plainly and fitted to 300 pixels.
  const std::vector<std::string> recent = command == 120 || command == 3600 || command == 3620 ? FHost.RecentFiles(command)
                                                                                               : std::vector<std::string>();
  // Leaves before the resource is loaded, so inserting a file with no history shows "(Empty)". The
  // other two commands go on and show their stored items even with an empty list.
  if (command == 3620 && recent.empty()) return;
  std::vector<QAction*> recentItems;
  for (size_t i = 0; i < recent.size(); ++i) {
    const QFontMetrics metrics(menu.font());
    // Measured with the menu's own font, since the 300 pixels hold only for the font the caption
    // is drawn in. The tooltip below keeps the whole path, as the caption may be shortened.
    const std::string shown = FitPathToWidth(
        recent[i], [&metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); },
        300, Options().General.FullPaths);
    auto* action = new QAction(PlainCaption(QString::fromStdString(shown)), &menu);
    // The data is a position in the recent list, not a command. The actions belong to the menu
    // from the start but are inserted only at the end of this method, after the loop that would
    // run their data as a command.
    action->setData(static_cast<int>(i));
    action->setToolTip(PlainToolTip(QString::fromStdString(recent[i])));
    const int index = static_cast<int>(i);
    connect(action, &QAction::triggered, this, [this, command, index] { FHost.OpenRecentFile(command, index); });
    recentItems.push_back(action);
  }
  const char* resource = MenuResourceOf(command);
  if (command == 3620) resource = "INSFILE";
  if (!resource) return;
  std::vector<TMenuNode> items;
  // A failed load is an error here because the name came from the fixed table above;
  // BuildLanguageMenu, in contrast, simply goes on without its resource.
  if (!LoadMenuResource(resource, items, {}).Ok)
    throw std::logic_error(std::string("the menu layout \"") + resource + "\" is missing from the resources");
  // The callback supplies the shortcut text for each tag, and an empty text when shortcuts are
  // switched off in the settings.
  AppendMenuNodes(menu, items, [this](int32_t tag) {
    return Settings.ShowHotKeys ? HotKeyManager().FirstKeyText(tag) : AnsiString();
  });
  // Checks, shown items and computed captions as the context menus have them.
  FHost.UpdateMenuStates(menu);
  const int32_t defaultItem = DefaultItemOf(command);
  // Wires the loaded items to their commands. It runs after the host's state update, so the
  // enabled state set here is the one that stays.
  ForEachAction(menu, [&](QAction& action) {
    const int32_t tag = action.data().toInt();
    if (action.isSeparator() || action.menu() || tag == 0 || action.property("Recent").toBool()) return;
    // Such an item is hidden, not removed: menu.actions() still lists it, so code that looks for a
    // position by tag can find it.
    if (!IsOrdinaryMenuTag(tag)) {
      action.setVisible(false);
      return;
    }
    const int32_t image = images.ImageIndexOf(tag);
    // An index of 0 leaves the item without an icon, just as -1 does.
    if (image > 0) action.setIcon(images.Icon(image, false));
    action.setEnabled(FDispatcher.IsCommandEnabled(tag));
    if (tag == defaultItem) MakeDefault(menu, action);
    connect(&action, &QAction::triggered, this, [this, tag] { FDispatcher.ExecuteCommand(tag); });
  });
  // The favourite documents after their placeholder, in their folders.
  if (command == 1260) AppendFavorites(menu);
  // The paste options end with the clipboard history and the command that clears it.
  if (command == 3360) {
    const std::vector<WideString> history = FHost.ClipboardHistory();
    if (!history.empty()) {
      menu.addSeparator();
      for (size_t i = 0; i < history.size(); ++i) {
        // The length is passed explicitly, so the text is not cut at an embedded null character.
        const QString text = QString::fromUtf16(history[i].data(), static_cast<qsizetype>(history[i].size()));
        QAction* action = menu.addAction(PlainCaption(text));
        action->setData(static_cast<int>(i));
        // Marks the data as a history index. The wiring loop above tests this property to tell
        // such entries from commands; index 1 would otherwise read as command 1.
        action->setProperty("Recent", true);
        action->setToolTip(PlainToolTip(text));
        const int index = static_cast<int>(i);
        connect(action, &QAction::triggered, this, [this, index] { FHost.PasteHistoryItem(index); });
      }
      menu.addSeparator();
      QAction* clear = menu.addAction(QStringLiteral("Cl&ear Clipboard History"));
      clear->setData(355);
      clear->setEnabled(FDispatcher.IsCommandEnabled(355));
      // Wired by hand because the entry is added after the loop that connects the resource items.
      connect(clear, &QAction::triggered, this, [this] { FDispatcher.ExecuteCommand(355); });
    }
  }
  // The recent documents go after their placeholder, pictures and files before the items.
  QAction* before = menu.actions().value(0);
  if (command == 120)
    for (QAction* action : menu.actions())
      if (action->data().toInt() == 1300) before = menu.actions().value(menu.actions().indexOf(action) + 1);
  // Each entry goes before the same fixed action, so the list keeps its order: A, then B, ends up
  // as A, B.
  for (QAction* action : recentItems) {
    action->setProperty("Recent", true);
    menu.insertAction(before, action);
  }
}

void TToolbarManager::AppendFavorites(QMenu& menu) {
  const std::vector<TFavoriteLink> links = FHost.Favorites();
  std::vector<TMenuNode> nodes = FavoriteItems(links);
  // The hidden marker and a separator with nothing after it stay out.
  std::erase_if(nodes, [](const TMenuNode& node) { return node.Tag == 1251; });
  // Tested after the marker is removed, as that can leave a separator at the end.
  if (!nodes.empty() && nodes.back().Caption == "-") nodes.pop_back();
  if (nodes.empty()) return;
  // Counted before the new nodes are added, so the wiring starts at the first favourite and leaves
  // the command items, already connected, alone.
  const qsizetype first = menu.actions().size();
  AppendMenuNodes(menu, nodes, {});
  // A std::function because it calls itself for folders within folders. It captures locals by
  // reference, which is sound only because it runs within this method and is not kept.
  std::function<void(QMenu&, qsizetype)> wire = [&](QMenu& level, qsizetype from) {
    const QList<QAction*> actions = level.actions();
    for (qsizetype i = from; i < actions.size(); ++i) {
      QAction* action = actions[i];
      if (QMenu* submenu = action->menu()) {
        // A submenu consists of favourites only, so it is wired from its first action.
        wire(*submenu, 0);
        continue;
      }
      const int32_t tag = action->data().toInt();
      // A link's tag is its index negated, so 0 stands for the first link and -3 for links[3].
      // Positive tags are not links. Separators and disabled entries are tested apart, since their
      // tag alone could look like link 0.
      if (action->isSeparator() || !action->isEnabled() || tag > 0) continue;
      // Widened to 64 bits before the sign is turned, because negating the smallest 32-bit number
      // would overflow. The range check below then rejects an index outside the list.
      const size_t index = static_cast<size_t>(-static_cast<int64_t>(tag));
      if (index >= links.size()) continue;
      action->setProperty("Favorite", true);
      action->setToolTip(PlainToolTip(QString::fromStdString(links[index].Target.string())));
      // Copied for the handler, as the list of links is gone by the time the user clicks.
      const std::filesystem::path target = links[index].Target;
      connect(action, &QAction::triggered, this, [this, target] { FHost.OpenFavorite(target); });
    }
  };
  wire(menu, first);
}

void TToolbarManager::BuildDateTimeMenu(QMenu& menu, int32_t command) {
  // The formats of the caret's language, each shown as the current date or time in it.
  ICommandStateSource& state = CommandManager().StateSource();
  int32_t charSlots[kCharFormatSlotCount], parSlots[kParaFormatSlotCount];
  // Filled with the undefined mark first, so that without a document the slots hold a known value
  // and the language falls back below.
  FillUndefined(charSlots, kCharFormatSlotCount);
  FillUndefined(parSlots, kParaFormatSlotCount);
  if (TDoc* doc = state.ActiveDoc()) state.ReadAttributes(*doc, charSlots, parSlots);
  // Slot 22 holds the language. If it is undefined, zero or negative, 1024 is used instead.
  const uint32_t language = charSlots[22] != kUndefined && charSlots[22] > 0 ? static_cast<uint32_t>(charSlots[22]) : 1024;
  TLangDateTimeFormatInfo& info = Options().DateTime.GetLangInfo(language);
  // The clock is read once, so the format list and every caption describe the same moment even if
  // a minute passes while the menu is built.
  const TDateTime now = Now();
  TDateTimeFields fields;
  DecodeDate(now, fields.Year, fields.Month, fields.Day);
  DecodeTime(now, fields.Hour, fields.Minute, fields.Second, fields.Millisecond);
  const bool dates = command == 3540;
  const std::vector<std::pair<AnsiString, int>> formats = info.GetFormatList(dates ? 1 : 2, true, fields);
  for (size_t i = 0; i < formats.size(); ++i) {
    const auto& [picture, number] = formats[i];
    QAction* action = menu.addAction(PlainCaption(ToolbarText(FormatDateTimeLocale(picture, language, now))));
    // The format number is moved into the command range: number 3 becomes command 4263, which is
    // what a click executes. The comparison with the default below therefore uses the bare number,
    // not the tag.
    const int32_t tag = number + 4260;
    action->setData(tag);
    if (number == (dates ? info.DefaultDate : info.DefaultTime)) MakeDefault(menu, *action);
    // Only dates are split. With 9 formats the entry at index 4 gets the mark; the test i > 0
    // keeps a list of one entry unmarked.
    if (dates && i == formats.size() / 2 && i > 0) action->setProperty("ColumnBreak", true);
    connect(action, &QAction::triggered, this, [this, tag] { FDispatcher.ExecuteCommand(tag); });
  }
}

void TToolbarManager::BuildUnderlineMenu(QMenu& menu) {
  menu.clear();
  ICommandStateSource& state = CommandManager().StateSource();
  int32_t charSlots[kCharFormatSlotCount], parSlots[kParaFormatSlotCount];
  FillUndefined(charSlots, kCharFormatSlotCount);
  FillUndefined(parSlots, kParaFormatSlotCount);
  // In format brush mode the tick shows the brush's underline. The document is read when that mode
  // is off or when the brush supplies nothing for this command.
  if (!(state.MouseMode() == 2 && state.ReadFormatBrush(12160, charSlots, parSlots)))
    if (TDoc* doc = state.ActiveDoc()) state.ReadAttributes(*doc, charSlots, parSlots);
  for (int32_t kind : kUnderlineKinds) {
    QAction* action = menu.addAction(UnderlineSampleIcon(kind), kind == 0   ? QStringLiteral("(None)")
                                                                 : kind == 2 ? QStringLiteral("Words only")
                                                                             : QString());
    // The data is an underline kind, not a command, so each entry gets its own handler that passes
    // the kind to command 212400.
    action->setData(kind);
    action->setCheckable(true);
    action->setChecked(charSlots[6] == kind);
    connect(action, &QAction::triggered, this, [this, kind] { RunBoxCommand(212400, kind); });
  }
}

void TToolbarManager::BuildLanguageMenu(QMenu& menu, int32_t command) {
  menu.clear();
  const std::vector<uint32_t> languages = FHost.RecentLanguages();
  if (languages.empty()) {
    menu.addAction(QStringLiteral("(Empty)"))->setEnabled(false);
    return;
  }
  for (uint32_t language : languages) {
    QAction* action = menu.addAction(PlainCaption(QString::fromStdString(LangManager().GetLangName(language))));
    // Languages are stored negated to keep them apart from the commands added below: 1033 becomes
    // -1033. The size and paint functions rely on this sign.
    action->setData(-static_cast<int32_t>(language));
    // The command is captured as well, because 12440 and 12445 share this menu and the host has to
    // know which of them was opened.
    connect(action, &QAction::triggered, this, [this, command, language] {
      FHost.ApplyLanguage(command, language);
    });
  }
  std::vector<TMenuNode> items;
  if (LoadMenuResource("LNGHIST", items, {}).Ok) {
    AppendMenuNodes(menu, items, {});
    ForEachAction(menu, [this](QAction& action) {
      const int32_t tag = action.data().toInt();
      // The pass covers the whole menu, languages included. The sign test keeps those from getting
      // a second handler that would run their id as a command.
      if (tag > 0 && !action.isSeparator())
        connect(&action, &QAction::triggered, this, [this, tag] { FDispatcher.ExecuteCommand(tag); });
    });
  }
  // Languages drawn as the language lists draw them, with room for the spellcheck picture in
  // front of those that have a spellchecker.
  IToolbarHost& host = FHost;
  ArrangeMenuInColumns(
      menu,
      [&host](QAction& item) {
        // Both functions passed here run after this method has returned. The captured reference
        // refers to the host itself, not to a local copy, so it remains usable then.
        if (item.data().toInt() >= 0) return MenuItemCellSize(item);
        const QFontMetrics metrics(item.font());
        QString caption = item.text();
        // The mnemonic mark takes no room when drawn, so it must not count towards the width.
        caption.remove(QLatin1Char('&'));
        const int height = std::max(metrics.height() + 5, ScaleToScreenDpi(20));
        const bool picture = host.HasSpellchecker(static_cast<uint32_t>(-item.data().toInt()));
        // The picture gets a square as wide as the row is high. With a row height of 20, a 60
        // pixel caption needs 70 pixels, or 90 with the picture.
        return QSize(metrics.horizontalAdvance(caption) + 10 + (picture ? height : 0), height);
      },
      [](QPainter& painter, const QRect& cell, QAction& item, bool hot) {
        const int32_t tag = item.data().toInt();
        if (tag >= 0) {
          PaintMenuItemCell(painter, cell, item, hot);
          return;
        }
        const QPalette palette;
        // DrawLangItem is given no colours or font, so brush, pen and font have to be set on the
        // painter before the call.
        painter.setBrush(palette.color(hot ? QPalette::Highlight : QPalette::Window));
        painter.setPen(palette.color(hot ? QPalette::HighlightedText : QPalette::WindowText));
        painter.setFont(item.font());
        DrawLangItem(painter, static_cast<uint32_t>(-tag), cell, false);
      });
}

void TToolbarManager::BuildColumnsMenu(QMenu& menu) {
  menu.clear();
  const std::vector<TColumnPreset> presets = FHost.ColumnPresets();
  for (size_t i = 0; i < presets.size(); ++i) {
    QAction* action = menu.addAction(ToolbarText(presets[i].Caption));
    action->setData(static_cast<int>(i));
    if (presets[i].ColumnBreak) action->setProperty("ColumnBreak", true);
    // Each handler keeps its own copy of the preset, so it does not depend on the local list or on
    // the item's index.
    const TColumnPreset preset = presets[i];
    connect(action, &QAction::triggered, this, [this, preset] { FHost.ApplyColumns(preset); });
  }
  if (presets.empty()) return;
  // Each layout drawn on the caret's page, as tall as a portrait page's miniature of 92 pixels
  // (a landscape one 72 wide), at least as wide as its bold caption.
  auto page = std::make_shared<TPageParams>();
  // Page and section are shared with the paint function below, which runs while the menu is
  // showing, long after this method's locals are gone.
  auto section = std::make_shared<TSectFormat>();
  FHost.ColumnPreviewPage(*page, *section);
  // At least 1 each, because both serve as divisors in the next lines.
  const int32_t pageWidth = std::max(page->Width, 1), pageHeight = std::max(page->Height, 1);
  const bool portrait = pageHeight >= pageWidth;
  // The height includes a 20 pixel strip for the caption. A page of 12240 by 15840 gives 72 *
  // 12240 / 15840 = 55, so a cell of 55 by 92; turned sideways it gives 72 by 55 + 20 = 75.
  const QSize preview = portrait ? QSize(72 * pageWidth / pageHeight, 92) : QSize(72, 72 * pageHeight / pageWidth + 20);
  ArrangeMenuInColumns(
      menu,
      [preview](QAction& item) {
        // Measured in bold because the paint function draws it in bold; the normal font would give
        // too narrow a cell.
        QFont bold = item.font();
        bold.setBold(true);
        QString caption = item.text();
        caption.remove(QLatin1Char('&'));
        return QSize(std::max(preview.width(), QFontMetrics(bold).horizontalAdvance(caption) + 4), preview.height());
      },
      [page, section, presets](QPainter& painter, const QRect& cell, QAction& item, bool hot) {
        const QPalette palette;
        painter.fillRect(cell, palette.color(hot ? QPalette::Highlight : QPalette::Window));
        const int index = item.data().toInt();
        if (index < 0 || index >= static_cast<int>(presets.size())) return;
        // A fresh copy for each cell, so one preset's columns do not carry over into the next cell
        // or into the shared section.
        TSectFormat format = *section;
        ApplyColumnPreset(presets[static_cast<size_t>(index)], format);
        // The page grown by 8 pixels left, top and right and cut by 12 at the bottom, clipped to
        // the item less 2 pixels; drawn at the screen's pixel ratio.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // Turns logical sizes into device pixels, rounded to the nearest: 55 at a ratio of 1.5 is
        // 82.5 and becomes 83.
        const auto scaled = [ratio](int value) { return static_cast<int32_t>(value * ratio + 0.5); };
        QImage image(scaled(cell.width()), scaled(cell.height()), QImage::Format_ARGB32_Premultiplied);
        image.fill(palette.color(hot ? QPalette::Highlight : QPalette::Window));
        {
          TQtCanvas canvas(&image);
          DrawPagePreview(canvas, TRect{scaled(-8), scaled(-8), scaled(cell.width() + 8), scaled(cell.height() - 12)},
                          *page, &format, nullptr, 0, 0);
        }
        // Set only after drawing, because the coordinates above were already scaled by hand. From
        // here on the image counts as cell-sized, and drawImage puts it down at full sharpness.
        image.setDevicePixelRatio(ratio);
        // The clip is for the page picture alone; restoring the painter lifts it before the
        // caption is drawn.
        painter.save();
        painter.setClipRect(cell.adjusted(2, 2, -2, 0));
        painter.drawImage(cell.topLeft(), image);
        painter.restore();
        QFont bold = item.font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(palette.color(hot ? QPalette::HighlightedText : QPalette::WindowText));
        QString caption = item.text();
        caption.remove(QLatin1Char('&'));
        // QRect's bottom() is the last row inside, hence the + 1. A cell from 0 with height 92 has
        // bottom 91, so the caption strip starts at 72.
        painter.drawText(QRect(cell.left() + 2, cell.bottom() + 1 - 20, cell.width() - 4, 20), Qt::AlignCenter, caption);
      });
}

void TToolbarManager::BuildListGalleryMenu(QMenu& menu, int32_t command, QWidget* control) {
  // Gives 0, 1 or 2 for commands 9320 to 9322. It also indexes kGalleryItemSizes, so another
  // command must not reach this method without a size of its own.
  const int group = command - 9320;
  QAction* none = menu.addAction(QStringLiteral("None"));
  none->setData(-1);
  // The chosen list is the group's for the one run of its command, which applies it even over a
  // list of the same kind.
  const auto pick = [this, command, group](int32_t index) {
    // The previous choice is put back after the run, on success and on failure alike, so picking
    // from the menu does not change the group's current list for good.
    const int32_t saved = FHost.CurrentGalleryList(group);
    FHost.SetCurrentGalleryList(group, index);
    CommandManager().Flags |= kGalleryPickFlag;
    try {
      FDispatcher.ExecuteCommand(command);
    } catch (...) {
      // Without this clean-up a failed command would leave the flag and the picked list in force
      // for later commands. The exception still goes on to the caller.
      CommandManager().Flags &= ~kGalleryPickFlag;
      FHost.SetCurrentGalleryList(group, saved);
      throw;
    }
    CommandManager().Flags &= ~kGalleryPickFlag;
    FHost.SetCurrentGalleryList(group, saved);
  };
  connect(none, &QAction::triggered, this, [pick] { pick(-1); });
  for (int32_t index = 0; index < FHost.ListGalleryCount(group); ++index) {
    const WideString preview = FHost.ListGalleryName(group, index);
    QAction* action = menu.addAction(PlainCaption(QString::fromUtf16(preview.data(), static_cast<qsizetype>(preview.size()))));
    action->setData(index);
    connect(action, &QAction::triggered, this, [pick, index] { pick(index); });
  }
  // The caret's list (or "None" outside every list) is marked.
  const int32_t atCaret = FHost.GalleryListAtCaret(group);
  // "None" carries -1, so a caret result of -1 marks it, while an undefined result marks nothing.
  // Only the matching action becomes checkable, and the paint function below reads that check for
  // its inner frame.
  for (QAction* action : menu.actions())
    if (atCaret != kUndefined && action->data().toInt() == atCaret) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  // A grid of previews: a silver frame (blue under the mouse) and an aqua one inside around the
  // caret's list.
  const QSize size = kGalleryItemSizes[group];
  BalanceMenuColumns(MenuItems(menu), control, size.height());
  ArrangeMenuInColumns(
      menu, [size](QAction&) { return QSize(ScaleToScreenDpi(size.width()), ScaleToScreenDpi(size.height())); },
      [this, group](QPainter& painter, const QRect& cell, QAction& item, bool hot) {
        // The list's preview inside the item less 3 pixels, drawn through an image of the cell.
        QImage image(cell.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
          TQtCanvas canvas(&image);
          FHost.DrawListGalleryTile(group, item.data().toInt(), canvas, TRect{3, 3, cell.width() - 3, cell.height() - 3});
        }
        painter.drawImage(cell.topLeft(), image);
        painter.setPen(hot ? QColor(Qt::blue) : QColor(0xC0, 0xC0, 0xC0));
        // A one pixel pen draws the right and bottom edges one pixel outside the given size, so
        // the rectangle is made smaller by 1 to stay within the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        // Unmarked items get the inner frame as well, in the white of the background, where it
        // does not show.
        painter.setPen(QPen(item.isChecked() ? QColor(0, 0xFF, 0xFF) : QColor(Qt::white), 2));
        painter.drawRect(cell.adjusted(2, 2, -2, -2));
      });
}

void TToolbarManager::BuildFormatPaletteMenu(QMenu& menu, QWidget* control) {
  menu.clear();
  // Format 0 is not listed.
  for (int32_t format = 1; format < FHost.FormatPaletteCount(); ++format) {
    QAction* action = menu.addAction(PlainCaption(ToolbarText(FHost.FormatPaletteName(format))));
    // Negated so that the data cannot pass for a command. The size and paint functions turn the
    // sign back: format 3 is stored as -3.
    action->setData(-format);
    if (FHost.FormatPaletteItemMatches(format)) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    connect(action, &QAction::triggered, this, [this, format] { FHost.ApplyFormatPaletteItem(format); });
  }
  const std::vector<QAction*> items = MenuItems(menu);
  if (items.empty()) return;
  // Each entry in its own format as the document engine lays it out, 50 to 300 pixels wide and
  // 23 high, drawn through an image of the cell.
  BalanceMenuColumns(items, control, 23);
  ArrangeMenuInColumns(
      menu,
      [this](QAction& item) {
        // Without a canvas the call only measures and returns the entry's width. ShowHotKeys has
        // to match the paint call below, or the cell could be too narrow for what is drawn.
        const int32_t width = FHost.DrawFormatPaletteEntry(-item.data().toInt(), nullptr, false, false, Settings.ShowHotKeys,
                                                           TRect{0, 0, 300, 23});
        // 10 pixels of margin, then the limits: a width of 120 gives 130, 20 gives 50 and 400
        // gives 300.
        return QSize(std::clamp(width + 10, 50, 300), ScaleToScreenDpi(23));
      },
      [this](QPainter& painter, const QRect& cell, QAction& item, bool hot) {
        QImage image(cell.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
          TQtCanvas canvas(&image);
          // Check mark and highlight are left to the host, which gets both states; nothing is
          // drawn around the entry here.
          FHost.DrawFormatPaletteEntry(-item.data().toInt(), &canvas, item.isChecked(), hot, Settings.ShowHotKeys,
                                       TRect{0, 0, cell.width(), cell.height()});
        }
        painter.drawImage(cell.topLeft(), image);
      });
}

// ---------------------------------------------------------------------------- colour palette

void TToolbarManager::OpenColorPalette(TToolbarButton& button) {
  // One form is made on first use and reused by all three colour buttons, so everything that
  // depends on the button is set again on each opening.
  if (!FPaletteForm) {
    FPaletteForm = new TColorPalForm(FArea.window());
    FPaletteForm->Palette().OnChange = [this] { PaletteColorChosen(); };
    FPaletteForm->Palette().EditPalette = [this] { EditOptionsColorPalette(FPaletteForm->Palette().RunColorDialog); };
    FPaletteForm->OnHidden = [this] {
      // Only the underline button is held down while the palette is open, so only it has to be
      // released. It is looked up when the form hides instead of being captured, as the toolbar
      // may have been filled anew by then.
      if (QWidget* control = FindControl(12150)) {
        if (auto* underline = qobject_cast<TToolbarButton*>(control)) underline->setDown(false);
      }
    };
  }
  MessageShell().PlayEventSound(kDropDownSound);
  const int32_t command = button.Tag();
  // The palette's change callback carries no command, so PaletteColorChosen reads here which
  // button it serves.
  FPaletteCommand = command;
  TColorPal& palette = FPaletteForm->Palette();
  ICommandStateSource& state = CommandManager().StateSource();
  int32_t charSlots[kCharFormatSlotCount], parSlots[kParaFormatSlotCount];
  FillUndefined(charSlots, kCharFormatSlotCount);
  FillUndefined(parSlots, kParaFormatSlotCount);
  const bool brushMode = state.MouseMode() == 2;
  // The brush is asked only in brush mode; if it has nothing for this command, the document's
  // attributes are read instead.
  const bool fromBrush = brushMode && state.ReadFormatBrush(command, charSlots, parSlots);
  if (!fromBrush)
    if (TDoc* doc = state.ActiveDoc()) state.ReadAttributes(*doc, charSlots, parSlots);
  palette.TopValues[0] = 0xFF000000u;
  const uint32_t pageColor = SchemePageColor(), textColor = SchemeTextColor();
  if (command == 704) {
    palette.TopSwatches[0] = pageColor;
    palette.TopCaptions[0] = QStringLiteral("(None)");
    // For highlight and font colour the marked colour is the last one used, not the caret's,
    // unless the brush supplies one. The underline branch below marks what was read from the brush
    // or the document.
    palette.CurrentColor = fromBrush ? static_cast<uint32_t>(charSlots[16]) : LastHighlightColor();
  } else if (command == 705) {
    palette.TopSwatches[0] = textColor;
    palette.TopCaptions[0] = QStringLiteral("Auto");
    palette.CurrentColor = fromBrush ? static_cast<uint32_t>(charSlots[15]) : LastFontColor();
  } else {
    const uint32_t fontColor = static_cast<uint32_t>(charSlots[15]);
    // The swatch for an automatic underline colour shows the text's own colour. If that is
    // undefined or itself automatic, 0xFF000000, the scheme's text colour takes its place.
    palette.TopSwatches[0] = fontColor == static_cast<uint32_t>(kUndefined) || fontColor == 0xFF000000u ? textColor : fontColor;
    palette.TopCaptions[0] = QStringLiteral("Auto");
    palette.CurrentColor = static_cast<uint32_t>(charSlots[7]);
    button.setDown(true);
  }
  palette.Command = command;
  palette.ShowHotKeys = Settings.ShowHotKeys;
  // Comes after the fields above are set, as they describe what the buttons show, and before the
  // form's width and height are used to place it.
  palette.BuildButtons();
  // Below the button, inside the work area; above it when it does not fit below.
  const QRect global(button.mapToGlobal(QPoint(0, 0)), button.size());
  QRect work(0, 0, 1 << 16, 1 << 16);
  if (TScreenRect area; GetWorkArea(area)) work = QRect(area.Left, area.Top, area.Width, area.Height);
  // QRect's right() and bottom() are the last pixels inside, while these rectangles take the edge
  // after them: a button from 100 with width 24 has right() 123 and passes 124.
  const TPoint at = PlaceBelowButton({global.left(), global.top(), global.right() + 1, global.bottom() + 1},
                                     {FPaletteForm->width(), FPaletteForm->height()},
                                     {work.left(), work.top(), work.right() + 1, work.bottom() + 1}, false);
  FPaletteForm->move(at.X, at.Y);
  // True only while show() runs, so that code reacting to the events it causes can tell the
  // palette's own opening from others.
  PopupOpening = true;
  FPaletteForm->show();
  PopupOpening = false;
}

void TToolbarManager::PaletteColorChosen() {
  TColorPal& palette = FPaletteForm->Palette();
  const uint32_t color = palette.CurrentColor;
  ICommandStateSource& state = CommandManager().StateSource();
  const bool brushMode = state.MouseMode() == 2;
  TDoc* doc = state.ActiveDoc();
  const int32_t command = FPaletteCommand;
  if (command == 12150) {
    // In brush mode the colour goes into the brush's slot and the document is left alone; the
    // refresh makes the toolbar show the new value.
    if (brushMode) {
      FHost.SetBrushSlot(7, static_cast<int32_t>(color));
      RefreshToolbars();
    } else {
      RunBoxCommand(212500, static_cast<int32_t>(color));
      int32_t charSlots[kCharFormatSlotCount], parSlots[kParaFormatSlotCount];
      FillUndefined(charSlots, kCharFormatSlotCount);
      FillUndefined(parSlots, kParaFormatSlotCount);
      if (doc) state.ReadAttributes(*doc, charSlots, parSlots);
      // The attributes are read again after the colour was applied. With only a caret and
      // underline kind 0 the colour would have no line to show on, so kind 1 is switched on too. A
      // selection keeps the kinds it has.
      if (doc && !state.HasSelection(*doc) && charSlots[6] == 0) RunBoxCommand(212400, 1);
    }
  } else if (brushMode) {
    FHost.SetBrushSlot(command == 704 ? 16 : 15, static_cast<int32_t>(color));
    RefreshToolbars();
  } else {
    (command == 704 ? Options().Internal.HiliteCol : Options().Internal.FontCol) = static_cast<int32_t>(color);
    RefreshToolbars();
    // The colour was stored in the options first because the commands below receive no colour
    // argument. If the tool is not active yet, the button's command runs. If it is, a selection is
    // coloured directly, and without one only the stored colour changes.
    const int32_t toolMode = command == 704 ? 4 : 5;
    if (state.MouseMode() != toolMode)
      FDispatcher.ExecuteCommand(command);
    else if (doc && state.HasSelection(*doc))
      FDispatcher.ExecuteCommand(command == 704 ? 12500 : 12520);
  }
  FPaletteForm->HidePalette();
}
