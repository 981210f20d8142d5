// Random sequences of the field, bookmark, hyperlink, field-update and table-of-contents actions
// on real documents: undoing all of them gives the original model byte for byte. Seeds are
// printed with failures.
#include <gtest/gtest.h>

#include <random>

#include "EditingTestSupport.h"
#include "document/FieldSyntax.h"
#include "editing/FieldRegistry.h"
#include "editing/TableOfContents.h"
#include "editing/TextEditActions.h"
#include "support/MessageScript.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

// Runs random commands against a loaded document and checks that undo takes the model back to its
// starting bytes. The test loads the file afresh for each seed, lets RunRandomFieldAction draw and
// execute twenty steps, calls UndoAll and compares two SerializeModel strings. One random engine
// is handed through the selection, the choice of action and its arguments, so an added or
// reordered draw changes what a seed does from there on. The commands go through ExecuteCommand,
// so SetUp registers them first.
class FieldActionsProperty : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
  }
};

// Collects the matching fields and picks one evenly. The empty case has to leave first, since
// size() - 1 on an empty vector would wrap round to the largest size_t; it also takes no draw from
// the engine.
TField* RandomField(TDoc& doc, std::mt19937& random, int type) {
  std::vector<TField*> fields;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i)->Type == type) fields.push_back(doc.FieldAt(i));
  if (fields.empty()) return nullptr;
  return fields[std::uniform_int_distribution<size_t>(0, fields.size() - 1)(random)];
}

void CaretAt(TDoc& doc, const TDocPos& pos) {
  doc.Edit.Caret = pos;
  doc.Edit.Selection.SetRange(pos.Par, pos.Char, pos.Par, pos.Char);
}

int RunRandomFieldAction(TDoc& doc, std::mt19937& random) {
  const int action = std::uniform_int_distribution<int>(29, 40)(random);
  // The selection is drawn before the action runs, with the flag set for even action numbers, so a
  // given action number gets the same flag in every run.
  SelectRandom(doc, random, action % 2 == 0, 2);
  switch (action) {
    case 29: {
      TInsertBookmarkArgs args;
      // Five names over twenty steps let names repeat. mark1 is also what the hyperlink and
      // PAGEREF cases point at, whether or not it exists by then.
      args.Name = "mark" + std::to_string(random() % 5);
      ExecuteCommand(doc, args);
      break;
    }
    case 30: {
      TField* bookmark = RandomField(doc, random, rtBookmark);
      // With no bookmark the step runs no command, yet its number is still returned and logged.
      if (!bookmark) break;
      TDeleteBookmarkArgs args;
      args.Name = bookmark->Text;
      ExecuteCommand(doc, args);
      break;
    }
    case 31: {
      TField* field = RandomField(doc, random, rtField);
      if (!field) break;
      TEditFieldArgs args;
      args.Field = field;
      args.Text = field->Text + " \\* MERGEFORMAT";
      ExecuteCommand(doc, args);
      break;
    }
    case 32: {
      // Only a hyperlink moves the caret; with another field or none the command runs on the
      // random selection.
      if (TField* link = RandomField(doc, random, rtField); link && link->Kind == fkHyperlink)
        CaretAt(doc, GetFieldRange(doc, *link).Start);
      TDeactivateHyperlinkArgs args;
      ExecuteCommand(doc, args);
      break;
    }
    case 33: {
      TDeactivateListedHyperlinksArgs args;
      ExecuteCommand(doc, args);
      break;
    }
    case 34: {
      TInsertHyperlinkArgs args;
      args.Target = random() % 2 ? u"http://example.org/" : u"#mark1";
      ExecuteCommand(doc, args);
      break;
    }
    case 35: {
      TShowHyperlinkTargetsArgs args;
      ExecuteCommand(doc, args);
      break;
    }
    case 36: {
      TTocRequest options;
      options.Options.RightAlign = random() % 2;
      options.Options.ShowTitle = random() % 2;
      options.UpdateExisting = random() % 2;
      TInsertTableOfContentsArgs args;
      args.Options = &options;
      ExecuteCommand(doc, args);
      break;
    }
    case 37: {
      TRemoveFieldWithLinksArgs args;
      ExecuteCommand(doc, args);
      break;
    }
    case 38: {
      static const uint8_t kinds[] = {fkPage, 26, 27, fkPageRef, fkStyleRef};
      TInsertNewFieldArgs args;
      args.FieldType = kinds[random() % 5];
      if (args.FieldType == fkPageRef) args.Text = "mark1";
      if (args.FieldType == fkStyleRef) args.Text = "\"Heading 1\"";
      ExecuteCommand(doc, args);
      break;
    }
    case 39: {
      TUpdateFieldsArgs args;
      const int32_t last = doc.StoryEnd(stMain);
      // The end is the last paragraph's CharCount, which counts the paragraph mark, so the range
      // takes in the whole main text.
      args.Range = TDocRange{{doc.StoryStart(stMain), 0, 0, 0}, {last, doc.ParAt(last)->CharCount(), 0, 0}};
      ExecuteCommand(doc, args);
      break;
    }
    case 40: {
      TRemoveFieldsArgs args;
      ExecuteCommand(doc, args);
      break;
    }
  }
  return action;
}

TEST_P(FieldActionsProperty, UndoAllGivesTheOriginalModel) {
  testsupport::TMessageScript messages;
  QUILLORA_NEEDS_DOCUMENT(GetParam());
  const std::filesystem::path file = testsupport::RtfDocument(GetParam());
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    auto doc = LoadRtf(file);
    ASSERT_TRUE(doc) << file;
    const std::string before = SerializeModel(*doc);
    std::mt19937 random(seed);
    std::string actions;
    for (int step = 0; step < 20; ++step) actions += std::to_string(RunRandomFieldAction(*doc, random)) + " ";
    UndoAll(*doc);
    const std::string after = SerializeModel(*doc);
    EXPECT_EQ(after, before) << "seed " << seed << " " << GetParam() << " actions " << actions << "\n"
                             << FirstDifference(before, after);
  }
}

// GoogleTest allows only letters, digits and underscores in these names, so the paths go through
// DocumentTestName.
INSTANTIATE_TEST_SUITE_P(Corpus, FieldActionsProperty,
                         ::testing::Values("own/fields.rtf", "own/lists.rtf", "bookmark.rtf", "footnote.rtf",
                                           "testRTF_nestedHyperlinkPageRef.rtf"),
                         [](const auto& info) { return testsupport::DocumentTestName(info.param); });

}  // namespace
