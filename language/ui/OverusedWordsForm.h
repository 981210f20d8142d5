#pragma once
// The Overused Words window: a floating tool window that stays on top of the main window, with
// three pages: repetitions (words repeated too close together), frequencies (the most frequent
// words and phrases of the document) and overlong sentences. It works on the active document;
// the search itself is language/OverusedWords.
#include <QPixmap>

#include "core/ui/Forms.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "language/OverusedWords.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TDoc;
class TOverusedWordsStore;

class TOverusedWordsForm : public TFloatingNonModalForm {
public:
  // What the window needs of the program.
  struct THost {
    std::function<TDoc*()> ActiveDoc;
    // The toolbar picture of a command (a null pixmap when there is none).
    std::function<QPixmap(int32_t command)> ToolbarPicture;
    // A message in the main window's status bar ("" returns it to its panels).
    std::function<void(const std::string&)> StatusMessage;
    // Every open document (the clipboard collection's among them while it is shown).
    std::function<std::vector<TDoc*>()> OpenDocs;
    // Ends the editing of a header or footer in the document (the search is of the main text).
    std::function<void(TDoc&)> LeaveHeaderFooter;
  };
  TOverusedWordsForm(TOverusedWordsStore& store, THost host);

  enum TPage { pgRepetitions = 0, pgFrequencies = 1, pgSentences = 2 };
  void ShowPage(TPage page);
  // The searches of the two Previous / Next pairs; quiet: no message when nothing is found (the
  // browse buttons). True when something was found and selected.
  bool FindRepetition(bool forward, bool quiet);
  bool FindOverlongSentence(bool forward, bool quiet);
  // The frequency list of the active document on its page: built again when the document, its
  // word index or the list's options changed since (force: sorted and drawn again anyway). Not
  // while a cancelled count waits for Resume.
  void RefreshFrequencies(bool force = false);
  // Esc cancelled the count: the list gave way to the aborted panel until Resume counts again.
  bool Aborted() const { return FAborted; }
  void Resume();
  const std::vector<TFrequencyEntry>& Frequencies() const { return FList; }
  // The list on the clipboard as text: "entry<tab>count" lines.
  void SendToClipboard();
  // Occurrences of the highlighted entry: the one before or after the caret, or all of them.
  void SelectOccurrence(bool next);
  void SelectAllOccurrences();

  QTabWidget& Pages() const { return *FPages; }
  QListWidget& WordList() const { return *FWordList; }
  QWidget& AbortedPanel() const { return *FAbortedPanel; }
  QPushButton& ResumeButton() const { return *FResume; }
  QPushButton& UnwantedButton() const { return *FUnwanted; }
  QPushButton& AddUnwantedButton() const { return *FAddUnwanted; }
  QPushButton& RemoveUnwantedButton() const { return *FRemoveUnwanted; }
  QPushButton& NextOccurrenceButton() const { return *FNextOccurrence; }
  QPushButton& NextButton() const { return *FNext; }
  QPushButton& SentenceNextButton() const { return *FSentNext; }
  QCheckBox& InflectedBox() const { return *FInflected; }
  QSpinBox& DistanceBox() const { return *FDistance; }
  QSpinBox& SentenceSizeBox() const { return *FSentSize; }

protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void BuildRepetitionsPage(QWidget& page);
  void BuildFrequenciesPage(QWidget& page);
  void BuildSentencesPage(QWidget& page);
  void EditList(int tag);
  void ToggleUnwanted(bool add);
  void RefreshControls();
  void Select(TDoc& doc, const std::vector<TDocRange>& ranges);

  TOverusedWordsStore& FStore;
  THost FHost;
  QTabWidget* FPages;
  QCheckBox* FInflected;
  QCheckBox* FHomophones;
  QSpinBox* FDistance;
  QPushButton* FNext;
  QPushButton* FIgnore;
  QListWidget* FWordList;
  QStackedWidget* FListStack;
  QWidget* FAbortedPanel;
  QPushButton* FResume;
  QPushButton* FPreviousOccurrence;
  QPushButton* FNextOccurrence;
  QPushButton* FSelectAll;
  QPushButton* FUnwanted;
  QToolButton* FSortAZ;
  QToolButton* FSort90;
  std::vector<QToolButton*> FToggles;
  QPushButton* FAddUnwanted;
  QPushButton* FRemoveUnwanted;
  QSpinBox* FSentSize;
  QPushButton* FSentNext;
  std::vector<TFrequencyEntry> FList;
  // What the list shows: its document and that document's counted list, and the options it was
  // built with (none after a cancelled count).
  struct TListSource {
    TDoc* Doc = nullptr;
    const void* Counted = nullptr;
    int32_t Counts = 0;
    bool UnwantedToTop = false, Group = false, Numerals = false, Phrases = false;
    bool operator==(const TListSource&) const = default;
  };
  TListSource FSource;
  bool FAborted = false;
  TRepetition FSelectedRepetition;
  bool FRepetitionSelected = false;
};
