// The list, section and note actions mixed with typing and deleting, at random, on documents of
// the corpus: undoing everything gives the original model back byte for byte, and the list
// labels equal those a whole numbering pass makes.
#include <gtest/gtest.h>

#include <random>

#include "EditingTestSupport.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldCommands.h"
#include "editing/FieldUpdate.h"
#include "editing/ListCommands.h"
#include "editing/ListNumbering.h"
#include "editing/NoteCommands.h"
#include "editing/SectionCommands.h"
#include "editing/TextEditActions.h"
#include "editing/TextToStream.h"
#include "editing/UndoHistory.h"
#include "support/MessageScript.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

// Runs random sequences of list, section, note, field, typing and deleting actions on loaded RTF
// documents and checks two properties. After each step the list labels left by the action must
// equal those a whole numbering pass produces; after all steps, undoing everything must give back
// the serialized starting model. SetUp registers the handlers first, because the actions are
// mostly sent as argument records through the dispatcher. One generator, seeded per run and passed
// by reference, supplies each selection and choice, so the order of random calls is part of what a
// seed means.
class ListActionsProperty : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
    RegisterListEditActions();
    RegisterSectionEditActions();
    RegisterNoteEditActions();
    RegisterFieldCommands();
    RegisterFieldUpdate();
  }
};

// Draws two positions in the main story and puts them in document order, with the caret at the
// later one. Changing how many numbers it draws changes the sequence each seed stands for.
void SelectRandomSpan(TDoc& doc, std::mt19937& random) {
  auto pos = [&] {
    const int32_t par = std::uniform_int_distribution<int32_t>(doc.StoryStart(stMain), doc.StoryEnd(stMain))(random);
    const int32_t chars = doc.ParAt(par)->CharCount();
    // The paragraph mark counts as a character, so the last choice lies just before it: "one" with
    // its mark has 4 characters and gives 0 to 3. The maximum with 0 keeps the distribution's
    // bounds in order.
    return TDocPos{par, std::uniform_int_distribution<int32_t>(0, std::max(chars - 1, 0))(random), 0, 0};
  };
  TDocPos a = pos(), b = pos();
  if (ComparePositions(b, a) < 0) std::swap(a, b);
  // Spans stay small: paragraphs 2 to 6 remain selected, while 2 to 7 collapses to an empty
  // selection at the earlier position.
  if (b.Par - a.Par > 4) b = a;
  doc.Edit.Caret = b;
  doc.Edit.Selection.SetRange(a.Par, a.Char, b.Par, b.Char);
}

// Picks one of the document's lists, or makes one when there is none. The new list is added
// directly and not through a command, so the test's cleanup after undo has to account for it.
TAutoList* SomeList(TDoc& doc, std::mt19937& random) {
  if (doc.ListCount() == 0) {
    TAutoList& list = *doc.NewList();
    // Each level's text is its own level index as a character, then a period. The count
    // constructor is needed because index 0 is a null character, which would end a literal.
    for (int k = 0; k < kListLevels; ++k) list.Levels[k].LevelText = std::u16string(1, static_cast<char16_t>(k)) + u".";
    return &list;
  }
  return doc.ListAt(std::uniform_int_distribution<int32_t>(0, doc.ListCount() - 1)(random));
}

// Selects a random span, runs one action on it and returns the action's number for the failure
// message. Kinds 9 and 10 have no case of their own and fall to the default, so deleting is twice
// as likely as any other kind.
int RunRandomListAction(TDoc& doc, std::mt19937& random) {
  const int kind = std::uniform_int_distribution<int>(0, 12)(random);
  SelectRandomSpan(doc, random);
  switch (kind) {
    case 0: {
      TApplyListToSelectionArgs args;
      args.List = SomeList(doc, random);
      ExecuteCommand(doc, args);
      break;
    }
    case 1: {
      TRemoveListFormatArgs args;
      ExecuteCommand(doc, args);
      break;
    }
    case 2: {
      TChangeParagraphByArgs args;
      // 7 moves the paragraphs one list level down and 6 one level up.
      args.Mode = std::uniform_int_distribution<int>(6, 7)(random);
      ExecuteCommand(doc, args);
      break;
    }
    case 3: {
      TChangeListNumberSizeArgs args;
      args.Grow = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 1)(random));
      ExecuteCommand(doc, args);
      break;
    }
    case 4: {
      TConvertListToTextArgs args;
      args.List = SomeList(doc, random);
      ExecuteCommand(doc, args);
      break;
    }
    case 5: {
      TApplyListCopyArgs args;
      args.List = SomeList(doc, random);
      ExecuteCommand(doc, args);
      break;
    }
    case 6: {
      TNoteOptionsRecord options;
      options.Story = static_cast<uint8_t>(std::uniform_int_distribution<int>(1, 2)(random));
      if (std::uniform_int_distribution<int>(0, 1)(random)) options.Mark = u"*";
      TInsertNoteArgs args;
      // The arguments hold only a pointer, so the options record must live until the command
      // returns.
      args.Options = &options;
      ExecuteCommand(doc, args);
      // Back into the main text for the next action.
      doc.Edit.Caret = TDocPos{doc.StoryStart(stMain), 0, 0, 0};
      doc.Edit.Selection.SetRange(doc.Edit.Caret.Par, 0, doc.Edit.Caret.Par, 0);
      break;
    }
    case 7: {
      TChangeSectionBreakArgs args;
      args.Par = doc.Edit.Caret.Par;
      args.BreakKind = std::uniform_int_distribution<int>(0, 3)(random);
      ExecuteCommand(doc, args);
      break;
    }
    case 11: {
      // Section formats or note options for the sections a random choice names.
      TSectionChange change;
      change.Mode = random() % 2 ? scSectionFormat : scNoteOptions;
      // Starting from the current section's format leaves the column count, 1 to 3, as the one
      // format value this step varies.
      change.Format = doc.SectionOfPar(doc.Edit.Caret.Par)->Format;
      change.Format.ColumnCount = 1 + static_cast<int32_t>(random() % 3);
      change.Footnotes.NumberFormat = static_cast<int32_t>(random() % 5);
      change.NoteMarks[0] = doc.NoteRefFormats[0];
      change.NoteMarks[1] = doc.NoteRefFormats[1];
      change.NoteMarks[0][csVertPos] = static_cast<int32_t>(random() % 2);
      ApplyToSections(doc, static_cast<int32_t>(random() % 5), nullptr, change);
      break;
    }
    case 12: {
      // A field of the text takes another kind.
      TFieldPropertiesChange change;
      for (int32_t i = 0; i < doc.FieldCount(); ++i)
        if (doc.FieldAt(i)->Type == rtField) change.Fields.push_back(doc.FieldAt(i));
      // Without a field of this type the step does nothing, yet it still counts as one of the
      // twenty.
      if (change.Fields.empty()) break;
      // Narrows the candidates to a single field; the pick is copied into the new list before the
      // old contents are replaced.
      change.Fields = {change.Fields[random() % change.Fields.size()]};
      change.Kind = random() % 2 ? 33 : 26;
      TChangeFieldPropertiesArgs args;
      args.Change = &change;
      ExecuteCommand(doc, args);
      break;
    }
    case 8: {
      TTypeTextArgs args;
      static const std::u16string texts[] = {u"x", u"\r", u"- item", u"\r\r"};
      args.Text = texts[std::uniform_int_distribution<int>(0, 3)(random)];
      ExecuteCommand(doc, args);
      break;
    }
    default: {
      TDeleteRangeArgs args;
      TDocRange range;
      doc.Edit.Selection.GetBounds(range);
      args.Start = range.Start;
      args.End = range.End;
      // An empty selection is widened by one character so there is something to delete. In an
      // empty paragraph, 0 to 1 covers the paragraph mark.
      if (SamePosition(args.Start, args.End)) ++args.End.Char;
      args.Flags = static_cast<uint16_t>(idLastParMark | idListParFormat);
      ExecuteCommand(doc, args);
      break;
    }
  }
  return kind;
}

// The labels' streams, one per paragraph.
std::vector<std::string> LabelStreams(const TDoc& doc) {
  std::vector<std::string> streams;
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TPar* label = doc.ParAt(p)->ListLabel();
    // The explicit length keeps null bytes inside a stream. A paragraph without a label gives "-",
    // so losing a label differs from having an empty one.
    streams.push_back(label ? std::string(reinterpret_cast<const char*>(label->Stream.Data()),
                                          static_cast<size_t>(label->Stream.Size()))
                            : std::string("-"));
  }
  return streams;
}

TEST_P(ListActionsProperty, UndoAllGivesTheOriginalModelAndLabelsMatchAWholePass) {
  testsupport::TMessageScript messages;
  QUILLORA_NEEDS_DOCUMENT(GetParam());
  const std::filesystem::path file = testsupport::RtfDocument(GetParam());
  // The document is loaded afresh for each seed, so no run inherits another's changes or undo
  // history.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    auto doc = LoadRtf(file);
    ASSERT_TRUE(doc) << file;
    const std::string before = SerializeModel(*doc);
    const int32_t lists = doc->ListCount();
    std::mt19937 random(seed);
    std::string kinds;
    for (int step = 0; step < 20; ++step) {
      kinds += std::to_string(RunRandomListAction(*doc, random)) + " ";
      const std::vector<std::string> labels = LabelStreams(*doc);
      // The labels were copied before this pass, so any difference means the action itself left a
      // stale label.
      RenumberLists(*doc);
      ASSERT_EQ(LabelStreams(*doc), labels) << "seed " << seed << " steps " << kinds;
    }
    // Guards against a run in which no action took effect, where the undo comparison would pass
    // without testing anything.
    EXPECT_TRUE(CanUndo(*doc)) << "seed " << seed;
    EXPECT_NE(SerializeModel(*doc), before) << "seed " << seed;
    UndoAll(*doc);
    // A list copy adds its definition to the document for good; after undo no paragraph uses it.
    while (doc->ListCount() > lists) {
      // Goes from the end of the list table back to the starting count, so the document's own
      // lists stay untouched.
      TAutoList* added = doc->ListAt(doc->ListCount() - 1);
      for (int32_t p = 0; p < doc->ParCount(); ++p)
        ASSERT_NE(doc->ParAt(p)->Format[psList], static_cast<int32_t>(added->Handle)) << "seed " << seed;
      doc->DeleteList(added);
    }
    const std::string after = SerializeModel(*doc);
    EXPECT_EQ(after, before) << "seed " << seed << " " << GetParam() << " steps " << kinds << "\n"
                             << FirstDifference(before, after);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, ListActionsProperty,
                         ::testing::Values("own/lists.rtf", "own/fields.rtf", "list_complex.rtf",
                                           "list_multiparagraph.rtf", "footnote.rtf",
                                           "testRTF_nestedHyperlinkPageRef.rtf"),
                         [](const auto& info) { return testsupport::DocumentTestName(info.param); });

}  // namespace
