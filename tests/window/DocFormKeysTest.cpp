// Keys and characters of the document window: typing through the editing operations, the
// keystroke sounds, characters typed by their code, input-method characters and the Esc chain.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "DocFormFixture.h"
#include "core/Options.h"
#include "document/Par.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingStartUp.h"
#include "editing/EditingTestSupport.h"
#include "editing/UndoHistory.h"
#include "window/CharByCode.h"

namespace windowtest {
namespace {

class KeysTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    // Lines of 60 characters (480 pixels): the caret stands far from their right end.
    SetPage(Doc->SectionAt(0), 10, 60);
    Par("text");
    Show(0, 2);
  }
  // A key that types a character, as the widget passes it on.
  void Type(uint8_t key, uint8_t character, bool repeat = false) {
    Form().KeyDown({key, 0, repeat});
    Form().Char(character);
  }
};

TEST_F(KeysTest, TypedCharactersGoThroughTheEditingOperationsAndTheHelpers) {
  Type('H', 'H');
  Type('I', 'i');
  Type(vkSpace, ' ');
  EXPECT_EQ(Editing.Typed, "Hi ");
  EXPECT_EQ(Helpers.AfterTyping, "Hi ");
  EXPECT_EQ(Doc->TypedChars, 3);
  // Control characters are not typed.
  EXPECT_FALSE(Form().Char(9));
  EXPECT_EQ(Editing.Typed, "Hi ");
}

TEST_F(KeysTest, KeysAreDroppedWhileTheCommandManagerIsBusy) {
  Shell.Busy = true;
  Type('A', 'a');
  EXPECT_EQ(Press(vkLeft).Mode, -1);
  EXPECT_TRUE(Editing.Typed.empty());
}

TEST(TypingSoundEvent, GoesByTheKeyNotTheCharacter) {
  struct Case {
    uint8_t Key;
    int32_t Event;
  };
  const Case cases[] = {
      {'A', 12100}, {'Z', 12125}, {'0', 12200}, {'9', 12209}, {32, 12300},
      // Keypad keys by their codes: 1 to 9 are 97 to 105, 0 is 96 and has no event.
      {97, 12100}, {105, 12108}, {96, 0}, {13, 0}, {186, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TypingSoundEvent(c.Key), c.Event) << int(c.Key);
}

TEST_F(KeysTest, SmallAndCapitalLetterPlayTheSameSoundAndKeypadZeroPlaysTheKeystroke) {
  Type('A', 'a');
  Type('A', 'A');
  Type(96, '0');  // keypad 0
  Type(97, '1');  // keypad 1
  ASSERT_EQ(Helpers.Played.size(), 4u);
  EXPECT_EQ(Helpers.Played[0].first, 12100);
  EXPECT_EQ(Helpers.Played[1].first, 12100);
  EXPECT_EQ(Helpers.Played[2].first, 12000);
  EXPECT_EQ(Helpers.Played[3].first, 12100);
  // Without typing sounds an event with no sound plays nothing.
  Helpers.SoundsOn = false;
  Helpers.Played.clear();
  Type(96, '0');
  EXPECT_TRUE(Helpers.Played.empty());
}

TEST_F(KeysTest, AHeldKeyDoesNotRestartItsSound) {
  Form().KeyDown({'B', 0, false});
  Form().Char('b');
  Form().KeyDown({'B', 0, true});
  Form().Char('b');
  ASSERT_EQ(Helpers.Played.size(), 2u);
  EXPECT_FALSE(Helpers.Played[0].second);
  EXPECT_TRUE(Helpers.Played[1].second);
  Form().KeyUp({'B', 0, false});
  EXPECT_EQ(Form().RepeatCount(), 0);
}

// A press is counted once, whether a hot key takes it (no KeyDown follows) or the window does.
TEST_F(KeysTest, APressCountedBeforeTheHotKeysIsNotCountedAgain) {
  constexpr uint8_t vkDelete = 46;
  Form().KeyDownAhead(vkDelete);  // taken by a hot key
  EXPECT_EQ(Form().RepeatCount(), 1);
  Form().KeyDownAhead(vkDelete);  // its repeats too
  Form().KeyDownAhead(vkDelete);
  EXPECT_EQ(Form().RepeatCount(), 3);
  Form().KeyUp({vkDelete, 0, false});
  EXPECT_EQ(Form().RepeatCount(), 0);
  Form().KeyDownAhead('B');  // no hot key: the window's KeyDown follows
  Form().KeyDown({'B', 0, false});
  EXPECT_EQ(Form().RepeatCount(), 1);
  Form().KeyDown({'B', 0, true});  // a press the hot keys never saw
  EXPECT_EQ(Form().RepeatCount(), 2);
  Form().KeyUp({'B', 0, false});
  Form().KeyDownAhead(vkControl);  // modifiers never count
  Form().KeyDown({vkControl, uint8_t(ksCtrl), false});
  EXPECT_EQ(Form().RepeatCount(), 0);
}

TEST_F(KeysTest, CapsLockGivesTheNextCharacterItsOwnSound) {
  Form().KeyDown({vkCapital, 0, false});
  Form().KeyUp({vkCapital, 0, false});
  EXPECT_TRUE(Form().CapsLockDown());
  Type('Q', 'Q');
  // The lock key's sound, then the character's own sound instead of its keystroke.
  ASSERT_EQ(Helpers.Played.size(), 2u);
  EXPECT_EQ(Helpers.Played[0].first, 12420);
  EXPECT_EQ(Helpers.Played[1].first, 12470);
  EXPECT_FALSE(Form().CapsLockDown());
}

TEST_F(KeysTest, NearTheLinesEndTheCharacterPlaysItsOwnSoundInsteadOfTheKeystroke) {
  // The caret at the end of a full line: near its right end.
  FreshDoc();
  SetPage(Doc->SectionAt(0), 10, 60);
  Par(std::string(59, 'x'));
  Show(0, 59);
  Type('T', 't');
  ASSERT_EQ(Helpers.Played.size(), 1u);
  EXPECT_EQ(Helpers.Played[0].first, 12500);
  // At the start of the line the keystroke plays; a centred paragraph never counts.
  Helpers.Played.clear();
  Doc->Edit.Caret = {0, 0, 0, 0};
  Form().View().CalcCaretPoint();
  Type('T', 't');
  EXPECT_EQ(Helpers.Played.back().first, 12119);
  Helpers.Played.clear();
  Doc->ParAt(0)->Format.Set(psAlignment, paCentre);
  Doc->Edit.Caret = {0, 59, 0, 0};
  Form().View().CalcCaretPoint();
  Type('T', 't');
  EXPECT_EQ(Helpers.Played.back().first, 12119);
}

TEST(ParseCharByCode, ReadsTheKindsOfCode) {
  struct Case {
    const char* Text;
    bool Valid;
    int32_t Code;
    uint8_t Kind;
  };
  const Case cases[] = {
      {"X41", true, 0x41, ckOem},        // hexadecimal OEM
      {"065", true, 65, ckCodePage},     // code-page code
      {"0065", true, 65, ckUtf16},       // UTF-16
      {"1", true, 0x263A, ckOem},        // OEM control code shown as its graphic
      {"31", true, 0x25BC, ckOem},
      {"173", true, 16, ckOem},          // the optional hyphen
      {"130", true, 0x00E9, ckOem},      // code page 437
      {"8364", true, 8364, ckUtf16},     // 256 to 65533 is always UTF-16
      {"65534", false, 0, 0},
      {"0065535", false, 0, 0},
      {"abc", false, 0, 0},
      {"", false, 0, 0},
      {"X", false, 0, 0},
      {"031", false, 0, 0},              // code-page control codes are refused
      {"0300", true, 300, ckUtf16},
      {"00128512", true, 128512, ckUtf16},  // beyond the first plane: one character
      {"0055296", false, 0, 0},          // a lone surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::optional<TCharByCode> parsed = ParseCharByCode(c.Text);
    ASSERT_EQ(parsed.has_value(), c.Valid);
    if (!parsed) continue;
    EXPECT_EQ(parsed->Code, c.Code);
    EXPECT_EQ(parsed->Kind, c.Kind);
  }
}

TEST_F(KeysTest, InsertCharByCodeTakesTheFontItNeeds) {
  Form().InsertCharByCode("065");
  Form().InsertCharByCode("0065");
  Form().InsertCharByCode("0160");
  Form().InsertCharByCode("abc");
  ASSERT_EQ(Editing.Symbols.size(), 3u);
  EXPECT_EQ(Editing.SymbolFonts[0], "Typing");  // a code-page code: the typing font
  EXPECT_EQ(Editing.SymbolFonts[1], "Fixed");   // UTF-16: a font that has it
  EXPECT_EQ(Editing.SymbolFonts[2], "Typing");  // the no-break space
}

// An input method's characters, whatever their code page, are typed as keys' characters are
// (the typing helpers see them); one beyond the first plane comes as two surrogates and goes in
// as one character, not as two that no font has.
TEST_F(KeysTest, InputMethodCharactersAreTypedAndASurrogatePairIsOneCharacter) {
  Form().InputMethodChar(0xD83D);
  EXPECT_TRUE(Editing.TypedText.empty());
  Form().InputMethodChar(0xDE00);
  EXPECT_EQ(Editing.TypedText, (WideString{0xD83D, 0xDE00}));
  // A low surrogate on its own is dropped.
  Form().InputMethodChar(0xDE00);
  EXPECT_EQ(Editing.TypedText.size(), 2u);
  Form().InputMethodChar(0x03B1);  // Greek alpha
  Form().InputMethodChar(0x4E2D);  // CJK
  Form().InputMethodChar(0x00E9);
  EXPECT_EQ(Editing.TypedText, (WideString{0xD83D, 0xDE00, 0x03B1, 0x4E2D, 0x00E9}));
  EXPECT_TRUE(Editing.Symbols.empty()) << "no character goes in as a symbol";
  EXPECT_EQ(Helpers.TypedCodes, (std::vector<char32_t>{0x1F600, 0x03B1, 0x4E2D, 0x00E9}));
}

TEST_F(KeysTest, EscClosesAPopupFirstThenEndsTrackingThenTheMouseModeFullScreenAndPreview) {
  struct Step {
    const char* Name;
    bool Popup, Tracking;
    int32_t MouseMode;
    bool FullScreen, Preview;
    std::vector<int32_t> Commands;
    bool CancelsTracking;
  };
  const Step steps[] = {
      {"popup", true, true, 3, true, true, {}, false},
      {"tracking", false, true, 3, true, true, {}, true},
      {"mouse mode", false, false, 3, true, true, {700}, false},
      {"full screen", false, false, 0, true, true, {7000}, false},
      {"preview", false, false, 0, false, true, {290}, false},
      {"nothing", false, false, 0, false, false, {}, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    Helpers.PopupOpen = s.Popup;
    Host().Capture = s.Tracking;
    Shell.Mode = s.MouseMode;
    Shell.IsFullScreen = s.FullScreen;
    Doc->PrintPreview = s.Preview ? 1 : 0;
    Shell.Commands.clear();
    Form().KeyDown({vkEscape, 0, false});
    EXPECT_EQ(Shell.Commands, s.Commands);
    EXPECT_EQ(Host().Capture, s.Tracking && !s.CancelsTracking && s.Popup);
  }
  Doc->PrintPreview = 0;
}

TEST_F(KeysTest, EscSchedulesTheCaret) {
  const int before = Host().QueuedShows;
  Form().KeyDown({vkEscape, 0, false});
  EXPECT_EQ(Host().QueuedShows, before + 1);
  EXPECT_TRUE(Form().CaretPending());
  Form().ShowCaretNow();
  EXPECT_TRUE(Form().CaretShown());
  EXPECT_TRUE(Host().CaretVisible);
}

// Without a test double, typed characters go to the edit dispatcher's typing action as text of
// the window's code page.
TEST_F(KeysTest, TypedCharactersReachTheTypingAction) {
  RegisterWindowEditing(nullptr);
  std::u16string typed;
  RegisterEditAction<TTypeTextArgs>([&](TDoc&, TTypeTextArgs& args) { typed += args.Text; });
  Type('A', 'a');
  Type(0xDE, 0xE9);  // é in the window's code page
  EXPECT_EQ(typed, u"a\u00E9");
  RegisterEditAction<TTypeTextArgs>({});
  RegisterWindowEditing(&Editing);
}

// The editing side's caret moves reach the window's surface: the caret inverted twice leaves it
// as it was.
TEST_F(KeysTest, TheSlantedCaretInvertsItsBitsOnTheSurface) {
  TCaretShape shape;
  shape.Width = 3;
  shape.Height = 2;
  shape.Slanted = true;
  shape.Bits = {0, 1, 1, 1, 1, 0};
  Form().InvertCaret({10, 20, 13, 22}, shape);
  EXPECT_EQ(Host().Inverted, (std::vector<TRect>{{11, 20, 13, 21}, {10, 21, 12, 22}}));
  Host().Inverted.clear();
  shape.Slanted = false;
  Form().InvertCaret({10, 20, 11, 40}, shape);
  EXPECT_EQ(Host().Inverted, (std::vector<TRect>{{10, 20, 11, 40}}));
}


// Tab and Enter in tables and the list keys are the window's own before any hot key.
class OwnKeysTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    Par("before");
    Row({{"aaa"}, {"bbb"}}, {1200, 2400});
    Row({{"ccc"}, {"ddd"}}, {1200, 2400});
    TPar* list = Par("item");
    list->Format.Set(psList, 7);
    ListPar = list->Index;
    Par("after");
    Show(0, 0);
  }
  void PlaceCaret(int32_t par, int32_t character) {
    Doc->Edit.Caret = {par, character, 0, 0};
    Doc->Edit.Selection.SetRange(par, character, par, character);
  }
  int32_t ListPar = -1;
};

TEST_F(OwnKeysTest, EachKeyReachesItsEditActionWhereItBelongsAndGoesToTheHotKeysElsewhere) {
  // Paragraphs: 0 "before", 1-2 cells and 3 the end mark of the first row, 4-6 the second row.
  ASSERT_TRUE(Doc->IsRowEndPar(3));
  ASSERT_TRUE(Doc->IsRowEndPar(6));
  enum Effect { None, NextCell, PrevCell, RowBelow, RemoveList, ListLevel };
  struct Case {
    const char* Name;
    int32_t Par, Char;
    uint8_t Key, Shift;
    Effect Expected;
  };
  const Case cases[] = {
      {"Tab in a cell", 1, 1, vkTab, 0, NextCell},
      {"Tab in the last cell", 5, 3, vkTab, 0, NextCell},
      {"Shift+Tab in a cell", 2, 0, vkTab, ksShift, PrevCell},
      {"Ctrl+Tab in a cell", 1, 0, vkTab, ksCtrl, None},
      {"Tab outside tables", 0, 2, vkTab, 0, None},
      {"Enter on a row end", 3, 0, vkReturn, 0, RowBelow},
      {"Enter on the last row end", 6, 0, vkReturn, 0, RowBelow},
      {"Enter in a cell", 1, 1, vkReturn, 0, None},
      {"Backspace at a list's start", ListPar, 0, vkBack, 0, RemoveList},
      {"Backspace inside a list paragraph", ListPar, 2, vkBack, 0, None},
      {"Backspace at a plain paragraph's start", 0, 0, vkBack, 0, None},
  };
  for (const Case& c : cases) {
    Editing.Cells.clear();
    Editing.RowsBelow.clear();
    Editing.ListsRemoved = 0;
    PlaceCaret(c.Par, c.Char);
    EXPECT_EQ(Form().TakesKeyFirst(c.Key, c.Shift), c.Expected != None) << c.Name;
    EXPECT_EQ(Form().KeyDown({c.Key, c.Shift, false}), c.Expected != None) << c.Name;
    Form().KeyUp({c.Key, c.Shift, false});
    EXPECT_EQ(Editing.Cells, c.Expected == NextCell   ? std::vector<bool>{false}
                             : c.Expected == PrevCell ? std::vector<bool>{true}
                                                      : std::vector<bool>{})
        << c.Name;
    EXPECT_EQ(Editing.RowsBelow, c.Expected == RowBelow ? std::vector<int32_t>{c.Par} : std::vector<int32_t>{}) << c.Name;
    EXPECT_EQ(Editing.ListsRemoved, c.Expected == RemoveList ? 1 : 0) << c.Name;
  }
  EXPECT_TRUE(Shell.Commands.empty());
}

TEST_F(OwnKeysTest, ASelectionLeavesEnterAndBackspaceToTheHotKeys) {
  Doc->Edit.Caret = {3, 0, 0, 0};
  Doc->Edit.Selection.SetRange(2, 0, 3, 0);
  EXPECT_FALSE(Form().TakesKeyFirst(vkReturn, 0));
  Doc->Edit.Caret = {ListPar, 0, 0, 0};
  Doc->Edit.Selection.SetRange(ListPar - 1, 0, ListPar, 0);
  EXPECT_FALSE(Form().TakesKeyFirst(vkBack, 0));
}

TEST_F(OwnKeysTest, WithTheListLevelSettingTabAndBackspaceAtAParagraphStartRunTheLevelCommands) {
  PlaceCaret(ListPar, 0);
  Options().Edit.TabLstLvl = true;
  // Neither command enabled: Backspace removes the list, Tab is not the window's.
  EXPECT_FALSE(Form().TakesKeyFirst(vkTab, 0));
  Shell.Enabled = {9340};
  Form().KeyDown({vkBack, 0, false});
  Form().KeyDown({vkTab, 0, false});
  EXPECT_EQ(Shell.Commands, (std::vector<int32_t>{9340, 9341}));
  EXPECT_EQ(Editing.ListsRemoved, 0);
  // Off, Backspace removes the list again and Tab goes on.
  Options().Edit.TabLstLvl = false;
  EXPECT_TRUE(Form().KeyDown({vkBack, 0, false}));
  EXPECT_EQ(Editing.ListsRemoved, 1);
  EXPECT_FALSE(Form().TakesKeyFirst(vkTab, 0));
  Options().Edit.TabLstLvl = true;
}

TEST_F(OwnKeysTest, EnterInAShownPopUpListAcceptsItsEntry) {
  PlaceCaret(3, 0);
  Helpers.PopupOpen = true;
  EXPECT_TRUE(Form().KeyDown({vkReturn, 0, false}));
  EXPECT_EQ(Helpers.Accepted, 1);
  EXPECT_TRUE(Editing.RowsBelow.empty());
}

// With a list shown at the caret the page keys, Home, End, Up and Down move its highlight and
// leave the caret; with a modifier, with Left or Right, or with no list they navigate the text.
TEST_F(OwnKeysTest, NavigationKeysMoveTheHighlightOfAShownPopUpList) {
  struct Case {
    const char* Name;
    uint8_t Key, Shift;
    bool Open, ToList;
  };
  const Case cases[] = {
      {"Down", vkDown, 0, true, true},         {"Up", vkUp, 0, true, true},
      {"Page Down", vkNext, 0, true, true},    {"Page Up", vkPrior, 0, true, true},
      {"Home", vkHome, 0, true, true},         {"End", vkEnd, 0, true, true},
      {"Shift+Down", vkDown, ksShift, true, false}, {"Ctrl+End", vkEnd, ksCtrl, true, false},
      {"Alt+Up", vkUp, ksAlt, true, false},    {"Left", vkLeft, 0, true, false},
      {"Down without a list", vkDown, 0, false, false},
  };
  for (const Case& c : cases) {
    PlaceCaret(0, 3);
    Doc->Edit.Selection.SetRange(0, 3, 0, 3);
    Helpers.PopupOpen = c.Open;
    Helpers.ListKeys.clear();
    EXPECT_EQ(Form().TakesKeyFirst(c.Key, c.Shift), c.ToList) << c.Name;
    Form().KeyDown({c.Key, c.Shift, false});
    Form().KeyUp({c.Key, c.Shift, false});
    EXPECT_EQ(Helpers.ListKeys, c.ToList ? std::vector<uint8_t>{c.Key} : std::vector<uint8_t>{}) << c.Name;
    if (c.ToList) {
      EXPECT_EQ(Doc->Edit.Caret.Par, 0) << c.Name;
      EXPECT_EQ(Doc->Edit.Caret.Char, 3) << c.Name;
      EXPECT_TRUE(Helpers.PopupOpen) << c.Name << ": the list stays";
    }
  }
  Helpers.PopupOpen = false;
}

// Esc with the clip chooser shown removes the typed clip key and closes the chooser; nothing else
// of the Esc chain runs. Without a key (the Zidad Uvud list) Esc only closes the list.
TEST_F(KeysTest, EscRemovesTheClipChoosersKeyAndClosesIt) {
  Helpers.PopupOpen = true;
  Helpers.ClipKey = TDocRange{TDocPos{0, 1, 0, 0}, TDocPos{0, 4, 0, 0}};
  Shell.IsFullScreen = true;
  Form().KeyDown({vkEscape, 0, false});
  ASSERT_EQ(Editing.RemovedKeys.size(), 1u);
  EXPECT_EQ(Editing.RemovedKeys[0].Start.Char, 1);
  EXPECT_EQ(Editing.RemovedKeys[0].End.Char, 4);
  EXPECT_FALSE(Helpers.PopupOpen);
  EXPECT_TRUE(Shell.Commands.empty()) << "full screen stays";
  Helpers.PopupOpen = true;
  Helpers.ClipKey.reset();
  Form().KeyDown({vkEscape, 0, false});
  EXPECT_EQ(Editing.RemovedKeys.size(), 1u);
  EXPECT_FALSE(Helpers.PopupOpen);
  Shell.IsFullScreen = false;
}

// The removal of a typed key is no step of its own: one undo takes back the typing and the
// removal together.
TEST_F(KeysTest, ARemovedTypedKeyLeavesNoUndoStepOfItsOwn) {
  StartEditing();
  RegisterWindowEditing(nullptr);
  TDoc& doc = *Doc;
  doc.Edit.Caret = TDocPos{0, 4, 0, 0};
  doc.Edit.Selection.SetRange(0, 4, 0, 4);
  for (const char c : std::string(" *abc")) Type(static_cast<uint8_t>(std::toupper(c)), static_cast<uint8_t>(c));
  ASSERT_EQ(edittest::ParText(doc, 0), "text *abc<2>");
  const int32_t steps = doc.Edit.LastDoneIndex;
  WindowEditing().RemoveTypedKey(doc, TDocRange{TDocPos{0, 5, 0, 0}, TDocPos{0, 9, 0, 0}});
  EXPECT_EQ(edittest::ParText(doc, 0), "text <2>");
  Undo(doc);
  EXPECT_LT(doc.Edit.LastDoneIndex, steps) << "the typing went with the removal";
  EXPECT_EQ(edittest::ParText(doc, 0).find("*abc"), std::string::npos) << edittest::ParText(doc, 0);
  RegisterWindowEditing(&Editing);
}

}  // namespace
}  // namespace windowtest
