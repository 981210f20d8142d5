/*
 * Builds the process-wide services and, in the steps that keep an FMade, hands them to global
 * registrations through it. FMade records an undo for each registration and runs them last first.
 * It is declared after the objects it refers to, so it is destroyed before them and a registration
 * is back to nullptr before its object goes. The option step must already stand when the sound and
 * language steps are made, since both take their settings storage from it.
 */
#include "shell/ui/startup/ServiceSteps.h"

#include "core/CommandLine.h"
#include "core/FileDialogs.h"
#include "core/GlobalObjects.h"
#include "core/OptionsHolder.h"
#include "core/OptionsHost.h"
#include "core/Url.h"
#include "core/ui/StatusBarIcons.h"
#include "document/view/DocWindowFactory.h"
#include "editing/EditingServices.h"
#include "editing/Envelopes.h"
#include "dialogs/HyphenationDialogs.h"
#include "editing/ManualHyphenation.h"
#include "editing/PageNumbering.h"
#include "language/AutocorrectLists.h"
#include "language/AutocorrectManager.h"
#include "language/SpellcheckDialog.h"
#include "language/StringListEditor.h"
#include "language/Thesaurus.h"
#include "language/WordCase.h"
#include "language/ui/ThesaurusDialog.h"
#include "platform/Locale.h"
#include "shell/commands/NotBuiltCommands.h"
#include "shell/ui/hosts/AutoListGalleryHost.h"
#include "shell/ui/startup/DesktopSteps.h"
#include "shell/ui/ClipboardPasteState.h"
#include "shell/ui/hosts/CommandEnvironment.h"
#include "shell/ui/hosts/CommandStateSource.h"
#include "window/ClipboardManager.h"
#include "window/DocFormDragDrop.h"
#include "window/DocFormServices.h"
#include "window/VavuroRuze.h"

TOptionSubsystem::TOptionSubsystem(TShellOptionsHost& host) {
  // The host goes in first and so comes out last: teardown withdraws the URL rules and the colour
  // scheme, then forgets the storage, and only then clears the host.
  FMade.Register(SetOptionsHost, &host);
  // The settings read at this start are not the next start's.
  FMade.Then([] { OptionsHolder().ForgetStorage(); });
  // The status-bar pictures are freed with the process-wide objects.
  RegisterStatusBarIconsStep();
  FMade.Register(SetCurrentColorScheme, &host.Scheme);
  // Make runs as the argument, before Register records its own undo, so teardown clears the
  // registration first and frees the rules after it.
  FMade.Register(SetUrlTextRules, &FMade.Make(FUrlRules, OptionsHolder().TopLevelDomains));
}

TSettingsStorage& TOptionSubsystem::Storage() const { return OptionsHolder().GetStorage(); }

TSettingsStorage* TOptionSubsystem::StorageToLoad() const {
  return HasSwitch(swDontLoadSettings) ? nullptr : &Storage();
}

TSoundSubsystem::TSoundSubsystem(TDesktopSubsystem& desktop, const TOptionSubsystem& options)
    : FHost(desktop.SystemSounds()) {
  TQtAudioOut& out = FMade.Make(FOut);
  TSoundManager& sounds = FMade.Make(FSounds, out, FHost);
  // Loaded before the manager is registered, so whoever reaches it through the registration finds
  // the user's settings; a null storage leaves the defaults.
  if (TSettingsStorage* storage = options.StorageToLoad()) sounds.Settings.Load(*storage);
  FMade.Register(SetSoundManager, &sounds);
}

TDocumentServiceSubsystem::TDocumentServiceSubsystem() : FServices(static_cast<int32_t>(UserDefaultLcid())) {}

TLanguageSubsystem::TLanguageSubsystem(const TOptionSubsystem& options) {
  // Takes Storage() rather than StorageToLoad(), so the manager gets a storage even under the
  // DontLoadSettings switch.
  FMade.Register(RegisterAutocorrectManager, &FMade.Make(FAutocorrect, &options.Storage()));
  // The automatic lists of AutoCorrect take their lists from the program's list gallery (a
  // stateless adapter).
  static TShellAutoListGallery gallery;
  // The static gallery outlives this object; only its registration is undone with it.
  FMade.Register(RegisterAutoListGallery, static_cast<IAutoListGallery*>(&gallery));
  FMade.Register(RegisterThesaurusWindow, &ShowThesaurusDialog);
  FMade.Register(RegisterStringListDialog, &FStringListDialog);
  FMade.Register(RegisterZidadUvudListDialog, &FZidadUvudListDialog);
  FMade.Register(RegisterWordCaseQuestion, &FWordCaseQuestion);
  FMade.Register(RegisterSpellcheckDialog, &FSpellcheckDialog);
  FMade.Register(RegisterLanguageChooser, &FLanguageChooser);
}

// Every copy also offers the web page, which other programs paste as formatted text.
TClipboardSubsystem::TClipboardSubsystem() { FClipboard.CopyAsHtml = true; }

TDocumentWindowSubsystem::TDocumentWindowSubsystem(TClipboardManager& clipboard) {
  FMade.Register(RegisterDocWindowFactory, &FDocWindows);
  // The clipboard manager belongs to the caller, so only its registration is undone here.
  FMade.Register(RegisterClipboardManager, &clipboard);
  // What is not built yet is greyed everywhere, its hint saying so.
  SetNotBuiltTableInForce(true);
  // Register would hand back nullptr, which does not fit a bool flag, so this undo is written out.
  FMade.Then([] { SetNotBuiltTableInForce(false); });
  FMade.Register(RegisterDragRunner, &FDragRunner);
  FMade.Register(RegisterScratchCopy, &FScratchCopy);
  RegisterVavuroRuzeAction();
  FMade.Register(RegisterPageNumberDialog, &FPageNumberDialog);
  FMade.Register(RegisterHyphenationOptionsDialog, &FHyphenationDialogs);
  FMade.Register(RegisterManualHyphenationDialog, &FHyphenationDialogs);
  FMade.Register(RegisterHyphUserWordStore, &FHyphUserWords);
}
