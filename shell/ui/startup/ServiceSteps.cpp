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
#include "shell/ui/startup/Shell.h"
#include "window/ClipboardManager.h"
#include "window/DocFormDragDrop.h"
#include "window/DocFormServices.h"
#include "window/VavuroRuze.h"

void MakeOptionServices(TShell& shell) {
  TTeardown& made = shell.Teardown;
  made.Register(SetOptionsHost, &shell.OptionsHost);
  // The settings read at this start are not the next start's.
  made.Then([] { OptionsHolder().ForgetStorage(); });
  // The status-bar pictures are freed with the process-wide objects.
  RegisterStatusBarIconsStep();
  made.Register(SetCurrentColorScheme, &shell.OptionsHost.Scheme);
  made.Register(SetUrlTextRules, &made.Make(shell.UrlRules, OptionsHolder().TopLevelDomains));
}

void MakeSounds(TShell& shell) {
  TTeardown& made = shell.Teardown;
  TQtAudioOut& out = made.Make(shell.AudioOut);
  TSoundManager& sounds = made.Make(shell.Sounds, out, shell.SoundHost);
  if (!HasSwitch(swDontLoadSettings)) sounds.Settings.Load(OptionsHolder().GetStorage());
  made.Register(SetSoundManager, &sounds);
}

void MakeDocumentServices(TShell& shell) {
  shell.Teardown.Make(shell.DocumentServices, static_cast<int32_t>(UserDefaultLcid()));
}

void MakeLanguageServices(TShell& shell) {
  TTeardown& made = shell.Teardown;
  made.Make(shell.LanguageServices);
  made.Register(RegisterAutocorrectManager, &made.Make(shell.Autocorrect, &OptionsHolder().GetStorage()));
  // The automatic lists of AutoCorrect take their lists from the program's list gallery (a
  // stateless adapter).
  static TShellAutoListGallery gallery;
  made.Register(RegisterAutoListGallery, static_cast<IAutoListGallery*>(&gallery));
  made.Register(RegisterThesaurusWindow, &ShowThesaurusDialog);
  made.Register(RegisterStringListDialog, &shell.StringListDialog);
  made.Register(RegisterZidadUvudListDialog, &shell.ZidadUvudListDialog);
  made.Register(RegisterWordCaseQuestion, &shell.WordCaseQuestion);
  made.Register(RegisterSpellcheckDialog, &shell.SpellcheckDialog);
  made.Register(RegisterLanguageChooser, &shell.LanguageChooser);
}

void MakeDocumentWindows(TShell& shell) {
  TTeardown& made = shell.Teardown;
  made.Register(RegisterDocWindowFactory, &shell.DocWindows);
  made.Register(RegisterClipboardManager, &shell.Clipboard);
  // Every copy also offers the web page, which other programs paste as formatted text.
  shell.Clipboard.CopyAsHtml = true;
  shell.Environment.Clipboard = &shell.Clipboard;
  // What is not built yet is greyed everywhere, its hint saying so.
  SetNotBuiltTableInForce(true);
  made.Then([] { SetNotBuiltTableInForce(false); });
  made.Link(shell.Environment.PasteState, &shell.PasteState);
  shell.StateSource.Clipboard = &shell.Clipboard;
  made.Register(RegisterDragRunner, &shell.DragRunner);
  made.Register(RegisterScratchCopy, &shell.ScratchCopy);
  RegisterVavuroRuzeAction();
  made.Register(RegisterWindowShell, &shell.WindowServices);
  made.Register(RegisterPageNumberDialog, &shell.PageNumberDialog);
  made.Register(RegisterHyphenationOptionsDialog, &shell.HyphenationDialogs);
  made.Register(RegisterManualHyphenationDialog, &shell.HyphenationDialogs);
  made.Register(RegisterHyphUserWordStore, &shell.HyphUserWords);
  made.Register(RegisterEnvelopeDialog, &shell.EnvelopeDialog);
}
