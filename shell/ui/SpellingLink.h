#pragma once
// Spelling as you type in the program: the open documents the language tools check, the
// characters typed in the document windows, and the background pass, one step every 10 ms.
#include <QPixmap>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "language/WrongLanguageCheck.h"
#include "language/ui/AutocorrectForm.h"
#include "window/DocFormServices.h"

class IClipLibrarySearch;
class TCaretPopupList;
class TClipChooser;
class TClipChooserForm;
class TDocDispatcher;

class TSpellingLink final : public TTypingHelpers {
public:
  // The pop-up of the whole-document AutoCorrect run.
  TAutocorrectPopupDialog& AutocorrectPopup() { return FAutocorrectPopup; }
  // toolbarPicture: the toolbars' picture of a command, which the clip chooser shows beside folders.
  TSpellingLink(TDocDispatcher& documents, std::function<QPixmap(int32_t id)> toolbarPicture);
  ~TSpellingLink() override;
  TSpellingLink(const TSpellingLink&) = delete;
  TSpellingLink& operator=(const TSpellingLink&) = delete;

  // The dispatcher's documents as they come and go, and the one the user works in.
  void DocOpened(TDoc& doc);
  void DocClosing(TDoc& doc);
  void ActiveDocChanged();
  // An edit asks for the document's pass to start again.
  void Restart(TDoc& doc);

  // The sound manager's answers: key-stroke sounds are off when event 12000 is disabled, and an
  // event has a sound when it is enabled and has a custom file or a sound in the scheme.
  bool TypingSoundsEnabled() const override;
  bool EventHasSound(int32_t event) const override;
  void PlayEvent(int32_t event, bool keepPlaying) override;
  void CharacterTyping(TDoc& doc, char32_t character) override;
  void CharacterTyped(TDoc& doc, char32_t character) override;
  bool MisspelledAtCaret(TDoc& doc, TSpellingFinding& finding) override;
  // The clip chooser: with "ReplaceAsYouType" on, each typed character looks for a clip key
  // before the caret and shows what the clip library finds; Esc removes the key. Otherwise the
  // Zidad Uvud list shows the completions of the typed text; Enter puts the highlighted one in.
  bool ClosePopups(TDoc& doc) override;
  bool PopupShown(TDoc& doc) const override;
  bool ClipChooserKey(TDoc& doc, TDocRange& key) const override;
  // Enter on the chooser: a folder opens in the list; a clip replaces the typed key (Insert Clip
  // with it as the current clip, which is then restored), one undo step for both.
  void AcceptPopupEntry(TDoc& doc) override;
  // A navigation key moves the highlight of the shown list; for the Zidad Uvud list the
  // highlighted completion is remembered while typing goes on.
  void PopupListKey(TDoc& doc, uint8_t key) override;
  // The clip library the chooser searches (the program sets it at start-up; nullptr: typed keys
  // open nothing).
  void SetClipLibrary(IClipLibrarySearch* library);
  TClipChooserForm* ClipChooserForm() const { return FClipChooserForm.get(); }
  // The Zidad Uvud list (nullptr until the first completion is shown).
  TCaretPopupList* CompletionList() const { return FCompletionList.get(); }
  // The toolbar pictures the chooser shows beside folders.
  const std::function<QPixmap(int32_t id)>& ToolbarPicture() const { return FToolbarPicture; }
  void SpellingChoice(TDoc& doc, const TSpellingFinding& finding, const TSpellingChoice& choice) override;

  // The spelling commands: 800 the spellcheck of the selection or the document, 813 ignore the
  // word everywhere, 816 add it to the first user dictionary, 817 edit that dictionary, 840
  // delete the doubled word, 845 go to the next misspelling and open its menu (at the next idle
  // moment), 850 AutoCorrect over the selection or the document, 864 the selected texts into the Zidad
  // Uvud list, 880 the thesaurus for the word.
  void RunCommand(TDoc* doc, int32_t command);
  bool NextMisspellingPending() const { return FNextMisspelling.isActive(); }

  // The wrong-language check after the background pass, on the clock given; its counts go to
  // the verdict (which asks the question when they point to another language).
  void StartLanguageChecks(TWrongLanguageClock clock,
                           std::function<void(TDoc&, const TWrongLanguageCounts&)> verdict);

  // One step of the background pass on the active document, then of its wrong-language check.
  void Step();
  // Goes to the next spelling problem of the active document and opens its menu.
  void ShowNextMisspelling();

  // The chooser's preview button: a document clip's first page (its fields brought up to date)
  // fitted to the screen, a picture clip at full size; the pop-up stays while the preview shows.
  void PreviewClip(const std::string& clip);
  bool Previewing() const { return FPreviewing; }

private:
  void UpdateClipChooser(TDoc& doc);
  void UpdateCompletions(TDoc& doc);
  bool CompletionListShown() const;
  void AcceptCompletion(TDoc& doc);

  TDocDispatcher& FDocuments;
  std::function<QPixmap(int32_t id)> FToolbarPicture;
  std::unique_ptr<TClipChooser> FClipChooser;
  std::unique_ptr<TClipChooserForm> FClipChooserForm;
  std::unique_ptr<TCaretPopupList> FCompletionList;
  QTimer FTimer;
  QTimer FNextMisspelling;
  int FFirstPaintWaits = 0;  // steps the pass waited at start-up for the first paint
  TAutocorrectPopupDialog FAutocorrectPopup;
  std::unique_ptr<TWrongLanguageCheck> FLanguageCheck;
  std::function<void(TDoc&, const TWrongLanguageCounts&)> FLanguageVerdict;
  bool FPendingBefore = false;
  bool FPreviewing = false;
};
