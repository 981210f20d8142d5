#pragma once
// Start-up steps that make the process-wide services below the windows: the option store's host,
// the sounds, the document and language services and what document windows are made with. Each
// service step is an object that owns what it makes and registers it while it stands; a step
// that needs another's work takes that step in its constructor.
#include <memory>
#include <optional>

#include "core/OptionUrlRules.h"
#include "dialogs/ui/HyphOptForm.h"
#include "dialogs/ui/PageNumForm.h"
#include "language/AutocorrectManager.h"
#include "language/LanguageServices.h"
#include "language/ui/AdjustWordCaseForm.h"
#include "language/ui/SpellcheckForm.h"
#include "language/ui/StringListEditForm.h"
#include "language/ui/ZidadUvudOptionsPanel.h"
#include "platform/ui/QtAudioOut.h"
#include "platform/ui/QtClipboard.h"
#include "services/DocumentServices.h"
#include "shell/ui/ClipboardPasteState.h"
#include "shell/sounds/SoundManager.h"
#include "shell/ui/hosts/HyphUserWords.h"
#include "shell/ui/hosts/LanguageChooser.h"
#include "shell/ui/hosts/OptionsHost.h"
#include "shell/ui/hosts/SoundManagerHost.h"
#include "shell/ui/startup/Teardown.h"
#include "window/ClipboardManager.h"
#include "window/VavuroRuze.h"
#include "window/ui/DocFormDragDrop.h"
#include "window/ui/DocFormPlacement.h"

class TDesktopSubsystem;
class TShellCommandEnvironment;
class TShellCommandStateSource;
class TSettingsStorage;

// The option store's host, the colour scheme and the rules that tell addresses in the text.
class TOptionSubsystem {
public:
  // The host outlives the process-wide option store, which keeps the host it first met.
  explicit TOptionSubsystem(TShellOptionsHost& host);
  TOptionSubsystem(const TOptionSubsystem&) = delete;
  TOptionSubsystem& operator=(const TOptionSubsystem&) = delete;

  // Where this run's settings are read from and saved to.
  TSettingsStorage& Storage() const;
  // Without the DontLoadSettings switch; else nullptr, and everything keeps its defaults.
  TSettingsStorage* StorageToLoad() const;

private:
  std::optional<TOptionUrlRules> FUrlRules;
  TTeardown FMade;
};

// The sound device and the one sound manager with the user's sound settings; its message beep is
// the desktop's.
class TSoundSubsystem {
public:
  TSoundSubsystem(TDesktopSubsystem& desktop, const TOptionSubsystem& options);
  TSoundSubsystem(const TSoundSubsystem&) = delete;
  TSoundSubsystem& operator=(const TSoundSubsystem&) = delete;

  TSoundManager& Sounds() { return *FSounds; }

private:
  TShellSoundManagerHost FHost;
  std::unique_ptr<TQtAudioOut> FOut;
  std::unique_ptr<TSoundManager> FSounds;
  TTeardown FMade;
};

// Reading, writing and laying out documents in the user's locale.
class TDocumentServiceSubsystem {
public:
  TDocumentServiceSubsystem();

private:
  TDocumentServices FServices;
};

// Spelling, autocorrection (its lists in the settings storage), the thesaurus and the language
// dialogs.
class TLanguageSubsystem {
public:
  explicit TLanguageSubsystem(const TOptionSubsystem& options);
  TLanguageSubsystem(const TLanguageSubsystem&) = delete;
  TLanguageSubsystem& operator=(const TLanguageSubsystem&) = delete;

private:
  TLanguageServices FServices;
  std::optional<TAutocorrectManager> FAutocorrect;
  TStringListEditDialog FStringListDialog;
  TZidadUvudListEditDialog FZidadUvudListDialog;
  TShellLanguageChooser FLanguageChooser;
  TAdjustWordCaseQuestion FWordCaseQuestion;
  TSpellcheckFormDialog FSpellcheckDialog;
  TTeardown FMade;
};

// The system clipboard, the program's one clipboard manager over it and what pasting offers from
// it. Made before the document windows, which copy and paste through it, and freed after
// everything made later.
class TClipboardSubsystem {
public:
  TClipboardSubsystem();
  TClipboardSubsystem(const TClipboardSubsystem&) = delete;
  TClipboardSubsystem& operator=(const TClipboardSubsystem&) = delete;

  TClipboardManager& Clipboard() { return FClipboard; }
  TClipboardPasteState& PasteState() { return FPasteState; }

private:
  TQtClipboard FSystemClipboard;
  TClipboardManager FClipboard{FSystemClipboard};
  TClipboardPasteState FPasteState{FClipboard};
};

// What document windows are made with: their factory, the one clipboard, dragging, the scratch
// copy, and the dialogs editing opens (page numbers, hyphenation and its user words). Commands that
// are not built yet are greyed from here on.
class TDocumentWindowSubsystem {
public:
  explicit TDocumentWindowSubsystem(TClipboardManager& clipboard);
  TDocumentWindowSubsystem(const TDocumentWindowSubsystem&) = delete;
  TDocumentWindowSubsystem& operator=(const TDocumentWindowSubsystem&) = delete;

private:
  TDocFormFactory FDocWindows;
  TQtDragRunner FDragRunner;
  TVavuroRuzeScratchCopy FScratchCopy;
  TPageNumFormDialog FPageNumberDialog;
  THyphenationForms FHyphenationDialogs;
  THyphUserWordsHost FHyphUserWords;
  TTeardown FMade;
};
