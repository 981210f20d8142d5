#pragma once
#include <functional>

#include "shell/commands/ToolCommands.h"

class IInsertSymbolHost;
class IOptionsEditorHost;
class TDocDispatcher;
class TMainForm;
class TOverusedWordsLink;
class TSpellingLink;
class TToolbarManager;

// What the tools commands ask of the main window.
class TShellToolCommandHost final : public IToolCommandHost {
public:
  // keysChanged: menus, toolbars and hints show the keys as they are now (after the Hot Keys
  // dialog); overusedWords: Tools > Overused Words (890).
  TShellToolCommandHost(TMainForm& form, TDocDispatcher& documents, TToolbarManager& toolbars, TSpellingLink& spelling,
                        TOverusedWordsLink& overusedWords, IOptionsEditorHost& optionsEditor, IInsertSymbolHost& symbols,
                        std::function<void()> keysChanged);
  bool CloseMainWindow() override;
  void UpdateDocWindows() override;
  void RepaintToolbars() override;
  bool PortableMode() override;
  // Options (on the page shown last; 831 on the spellcheck page), Document Formats & Templates
  // (on the live record), File Associations; Status
  // Bar: the panels change while the dialog is open; Hot Keys: after OK everything that shows
  // keys shows the new ones (KeysChanged).
  // 860: the AutoCorrect options of the command document's typing language. 863: the Zidad Uvud
  // word list and options of that language.
  void ShowDialog(int32_t command) override;
  // The AutoCorrect options of the language with the word preset as the text to replace (the
  // correction pop-up's options button); the character-map buttons open the symbol picker.
  void ShowAutocorrectOptions(int32_t language, const AnsiString& word);
  void RunSpellingCommand(int32_t command) override;
  // The "Factory Settings" dialog: true when it closed with "Switch to factory settings" (Yes).
  bool ConfirmFactorySettings() override;
  // Every open document's background spelling starts again on the switched option.
  void InvalidateSpellingResults() override;
  // The active document window under the pointer takes the cursor of the new tool at once.
  void RefreshMouseCursor() override;

private:
  TMainForm& FForm;
  TDocDispatcher& FDocuments;
  TToolbarManager& FToolbars;
  TSpellingLink& FSpelling;
  TOverusedWordsLink& FOverusedWords;
  IOptionsEditorHost& FOptionsEditor;
  IInsertSymbolHost& FSymbols;
  std::function<void()> FKeysChanged;
};
