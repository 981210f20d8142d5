/*
 * Connects the option store to the running program: on loading it places the main window and hands
 * out the fonts, colours and view settings, and on saving it collects their present state. The
 * Provide methods set the pointers it works through, and any of them may be null between runs. In
 * the methods that return an optional, nullopt means that there is nothing to report, so the store
 * keeps the value it has. SaveOwnSections is called with a stage and writes just the sections
 * belonging to it.
 */
#include "shell/ui/hosts/OptionsHost.h"

#include <filesystem>
#include <stdexcept>

#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>

#include "core/CommandLine.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/Messages.h"
#include "core/OptionRecords.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/SettingsStorage.h"
#include "dialogs/ListGallery.h"
#include "dialogs/ui/InsertSymbolForm.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "language/AutocorrectManager.h"
#include "language/HyphManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/sounds/SoundManager.h"
#include "shell/documents/DocProjects.h"
#include "shell/toolbars/FormatPalette.h"
#include "shell/HotKeyManager.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarManager.h"

TOptionsEnvironment TShellOptionsHost::Environment() const {
  TOptionsEnvironment environment = DefaultOptionsEnvironment();
  // Without a screen the default environment is returned as it is.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect whole = screen->geometry(), work = screen->availableGeometry();
    environment.ScreenWidth = whole.width();
    environment.ScreenHeight = whole.height();
    // Right and bottom are computed as left plus width and top plus height, since QRect's own
    // right() is one less: a work area from 0 with width 1920 ends at 1920, not 1919.
    environment.WorkArea = {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()};
  }
  return environment;
}

std::optional<std::vector<uint8_t>> TShellOptionsHost::LangCustomData() const {
  if (!FWordUsage) throw std::logic_error("the options save the word usage data, which is not made");
  return FWordUsage->CustomDataToSave();
}

void TShellOptionsHost::PlaceMainWindow(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t state) {
  if (!FForm) return;
  // Size and position are judged separately, so a stored size can be used without a stored
  // position. Each needs both of its values: a width of 800 with a height of 0 leaves the size
  // alone.
  if (cx > 0 && cy > 0) FForm->resize(cx, cy);
  if (x != kUndefined && y != kUndefined) FForm->move(x, y);
  // State 2 means maximized and any other value normal. It is set last, so that the size and
  // position above become the ones the window returns to when it is no longer maximized.
  FForm->setWindowState(state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}

std::optional<std::array<int32_t, 5>> TShellOptionsHost::MainWindowPlacement() const {
  // A run that prints keeps the placement of the run before it.
  if (!FForm || HasSwitch(swPrintTo)) return std::nullopt;
  // For a maximized window normalGeometry gives the bounds it would return to, so the full-screen
  // size is not saved as its normal one. If Qt has no such bounds, the current geometry is used.
  const QRect bounds = FForm->normalGeometry().isValid() ? FForm->normalGeometry() : FForm->geometry();
  // The order and the state values 2 and 0 match the parameters of PlaceMainWindow; change both
  // together.
  return std::array<int32_t, 5>{bounds.x(), bounds.y(), bounds.width(), bounds.height(), FForm->isMaximized() ? 2 : 0};
}

std::optional<AnsiString> TShellOptionsHost::FavouriteSymbols() const {
  if (const TInsertSymbolForm* symbols = InsertSymbolFormIfAny()) return symbols->FavoriteLines();
  return std::nullopt;
}

std::optional<int32_t> TShellOptionsHost::SymbolDialogSymbol() const {
  if (InsertSymbolFormIfAny()) return Options().Internal.InsertSymbol.Symbol;
  return std::nullopt;
}

void TShellOptionsHost::SaveOwnSections(TSettingsStorage& storage, TOptionsSaveStage stage) {
  // The hot keys are the one section written without checking that their manager exists. The
  // others are skipped when theirs is missing, so a save does not create a manager just to write
  // its section.
  if (stage == TOptionsSaveStage::HotKeys) HotKeyManager().SaveToSettings(storage);
  // A named ini file, or a run that only shuts down, gets every stored language's rule set.
  if (stage == TOptionsSaveStage::Autocorrect && HasAutocorrectManager())
    AutocorrectManager().SaveAll(storage, (OptionsHolder().Flags() & TOptionsHolder::kWritingIni) != 0 || HasSwitch(swShutDown));
  // The user's hyphenated words come first among the trailing sections; a complete copy (an
  // ini file, or the ShutDown switch) writes every language that has any.
  if (stage == TOptionsSaveStage::Trailing && ExistingHyphManager())
    ExistingHyphManager()->SaveUserPatterns(
        storage, (OptionsHolder().Flags() & TOptionsHolder::kWritingIni) || HasSwitch(swShutDown));
  // Within the trailing stage the order is hyphenation words, sounds, toolbars, format palette.
  if (stage == TOptionsSaveStage::Trailing && SoundManager()) SoundManager()->Settings.Save(storage);
  if (stage == TOptionsSaveStage::Trailing && FToolbars) FToolbars->Settings.Save(storage);
  if (stage == TOptionsSaveStage::Trailing && FormatPaletteExists()) FormatPalette().SaveToSettings(storage);
}

void TShellOptionsHost::ApplyColorScheme(const TColorOptions& colors) {
  // The scheme is loaded before the colour manager is told, so that it finds the new colours when
  // it reacts.
  Scheme.LoadFromText(colors.Colors2);
  if (ColorManager) ColorManager->SchemeChanged();
}

TReloadDocuments TShellOptionsHost::OpenDocuments() const {
  TReloadDocuments reload;
  if (!FDocuments) return reload;
  // The project is noted only while at least one document is open. The file list below is filled
  // whether or not there is a project.
  if (FDocuments->Project && FDocuments->DocCount() > 0) reload.ProjectFile = FDocuments->Project->FileName;
  for (const auto& entry : FDocuments->Docs()) {
    const TDoc& doc = *entry->Doc;
    // A document that is new, has no file name or was opened as a copy has no file of its own to
    // reopen.
    if (doc.Flag(dfNewDocument) || doc.FileName.empty() || entry->OpenedAsCopy) continue;
    // A document restored from its safe copy may name a file that is gone; it is listed only if
    // the file exists on disk.
    if (entry->Save.RestoredFromSafeCopy && !std::filesystem::exists(doc.FileName)) continue;
    reload.Files.push_back(doc.FileName.string());
  }
  if (const TDoc* active = FDocuments->ActiveDoc()) reload.Active = active->FileName.string();
  return reload;
}

void TShellOptionsHost::SetFindHistories(const std::vector<WideString>&, const std::vector<WideString>&) {}

void TShellOptionsHost::SetFontHistory(const AnsiString& lines) {
  // The history lines are the font manager's favourites: they are loaded here, and FontHistory
  // gives the same list back for saving.
  if (FontManager) FontManager->LoadFavourites(lines);
}

void TShellOptionsHost::SetFavouriteSymbols(const AnsiString&) {}

void TShellOptionsHost::SetFileDropTarget(bool) {}

void TShellOptionsHost::ApplyViewOptions(const TViewFlags& flags) {
  if (FForm) FForm->statusBar()->setVisible(flags.StatusBar);
}

void TShellOptionsHost::ApplyOptions(const TOptions&) {}

std::optional<TFindReplaceOptions> TShellOptionsHost::FindReplaceState() const { return std::nullopt; }

std::optional<bool> TShellOptionsHost::ActiveDocWindowMaximized() const { return std::nullopt; }

std::optional<int32_t> TShellOptionsHost::DocBarWidth() const { return std::nullopt; }

std::optional<AnsiString> TShellOptionsHost::FontHistory() const {
  if (!FontManager) return std::nullopt;
  return FontManager->FavouriteLines();
}

std::optional<int32_t> TShellOptionsHost::FloatingToolbarPos() const { return std::nullopt; }

std::optional<bool> TShellOptionsHost::VavuroRuzeChecked() const {
  // Without documents the answer is unknown, not false; false is given only when the documents are
  // there and no such window shows.
  if (!FDocuments) return std::nullopt;
  return FDocuments->ShownVavuroRuze() != nullptr;
}

std::optional<AnsiString> TShellOptionsHost::ListGalleryRtf() const {
  // A gallery never loaded in this run keeps the text the settings hold.
  if (!ListGalleryLoaded()) return std::nullopt;
  return ListGallery().SaveToText();
}

std::optional<std::pair<int32_t, int32_t>> TShellOptionsHost::OverusedWordsWindowPos() const { return std::nullopt; }

void TShellOptionsHost::ReportError(const AnsiString& message) { ShowErrorMsg(message); }
