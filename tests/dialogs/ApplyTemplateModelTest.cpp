// "Apply Document Template" on a document with two templates and another document to choose
// from: the lines offered, previews taken back without a trace, one operation kept by OK, and a
// source that does not load changing nothing.
#include "dialogs/ApplyTemplateModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Options.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/DocCompare.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "editing/EditingTestSupport.h"
#include "editing/UndoHistory.h"
#include "support/Fixtures.h"
#include "support/ScriptedApplyTemplateSources.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = testsupport::DataDir() / "dialogs";

// Doc is the document worked on. Before is a second reading of the same file that no test changes,
// so CompareDocs against it shows whether a cancel, an undo or a failed load left anything behind.
class ApplyTemplateModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The tests switch the preview in the process-wide options, so the whole set is put back in
    // TearDown.
    Saved = Options();
    Doc = edittest::LoadRtf(kData / "template-target.rtf");
    // After a fatal failure in SetUp gtest skips the test body, and Doc is dereferenced a few
    // lines down.
    ASSERT_NE(Doc, nullptr);
    Before = edittest::LoadRtf(kData / "template-target.rtf", true);
    // Templates in a folder of their own, documents elsewhere; each source read on demand.
    Sources.Load = [](const fs::path& file) { return edittest::LoadRtf(file, true); };
    // Paths lists what can be chosen, Files maps a path to the test file read for it. Broken.rtf
    // has no entry in Files and so cannot load. The document's own name is listed to show that the
    // model leaves it out.
    Sources.Paths = {"/templates/Wide.rtf", "/templates/Letters/Narrow.rtf", "/work/Other.rtf",
                     Doc->FileName.string(), "/work/Broken.rtf"};
    Sources.Files = {{"/templates/Wide.rtf", kData / "template-wide.rtf"},
                     {"/templates/Letters/Narrow.rtf", kData / "template-narrow.rtf"},
                     {"/work/Other.rtf", kData / "template-wide.rtf"}};
  }
  void TearDown() override {
    Doc.reset();
    Options() = Saved;
  }
  // Finds a line by its text, so the tests do not depend on the sort order. A missing line is
  // recorded as a failure, but the test runs on with -1.
  int Line(const TApplyTemplateModel& model, const std::string& text) {
    for (size_t i = 0; i < model.Lines().size(); ++i)
      if (model.Lines()[i].Text == text) return static_cast<int>(i);
    ADD_FAILURE() << "no line " << text;
    return -1;
  }

  TOptions Saved;
  std::unique_ptr<TDoc> Doc;
  std::unique_ptr<TDoc> Before;
  testsupport::TScriptedApplyTemplateSources Sources;
};

TEST_F(ApplyTemplateModelTest, TemplatesByTheirPlaceInTheFolderDocumentsByName) {
  // Set before the model is made, since the model already has its first line selected once
  // constructed.
  Options().Internal.ApplyTemplatePreview = false;
  TApplyTemplateModel model(*Doc, Sources);
  std::vector<std::string> lines;
  for (const TApplyTemplateLine& line : model.Lines()) lines.push_back(line.Text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Document \"Broken.rtf\"", "Document \"Other.rtf\"",
                                             "Template \"Letters/Narrow.rtf\"", "Template \"Wide.rtf\""}))
      << "sorted, and the active document itself is never offered";
  EXPECT_EQ(model.Selected(), 0);
  EXPECT_EQ(Sources.Loads, 0) << "without preview nothing is read before OK";
}

TEST_F(ApplyTemplateModelTest, PreviewedSourcesThenCancelLeaveTheDocumentAsItWas) {
  Options().Internal.ApplyTemplatePreview = true;
  const size_t operations = UndoHistory(*Doc).Operations.size();
  {
    // The model lives only in this block, so the comparisons below also cover what its destruction
    // does to the document.
    TApplyTemplateModel model(*Doc, Sources);
    model.Select(Line(model, "Template \"Wide.rtf\""));
    ASSERT_TRUE(model.PreviewApplied());
    EXPECT_TRUE(Doc->SectionAt(0)->Page.Landscape) << "the preview shows the template's page";
    EXPECT_GE(Doc->Styles().IndexOfName("Banner"), 0);
    model.Select(Line(model, "Template \"Letters/Narrow.rtf\""));
    // Banner comes from the first source only. Its absence shows that previews replace each other
    // and do not pile up.
    EXPECT_LT(Doc->Styles().IndexOfName("Banner"), 0) << "the previous preview went first";
    EXPECT_GE(Doc->Styles().IndexOfName("Caption Big"), 0);
    EXPECT_EQ(Doc->SectionAt(0)->Page.Width, 8391);
    // Leaves a third preview standing, so that Cancel has something to take back.
    model.Select(Line(model, "Document \"Other.rtf\""));
    model.Cancel();
    EXPECT_FALSE(model.PreviewApplied());
  }
  EXPECT_EQ(CompareDocs(*Doc, *Before), "");
  // A preview taken back by a plain undo would remain as a redo step, so that has to be gone as
  // well.
  EXPECT_FALSE(CanRedo(*Doc)) << "nothing to redo";
  EXPECT_EQ(UndoHistory(*Doc).Operations.size(), operations);
}

TEST_F(ApplyTemplateModelTest, OkKeepsExactlyOneApplyTemplateOperation) {
  // Both ways must end alike: with the preview on, the change is already in the document when OK
  // comes; with it off, OK has to make it.
  for (const bool preview : {true, false}) {
    Options().Internal.ApplyTemplatePreview = preview;
    const size_t operations = UndoHistory(*Doc).Operations.size();
    TApplyTemplateModel model(*Doc, Sources);
    // Selected first and then given up for another, this source must add no operation of its own:
    // the count grows by one, not two.
    model.Select(Line(model, "Template \"Letters/Narrow.rtf\""));
    model.Select(Line(model, "Template \"Wide.rtf\""));
    ASSERT_TRUE(model.Ok()) << preview;
    TUndoHistory& history = UndoHistory(*Doc);
    ASSERT_EQ(history.Operations.size(), operations + 1) << preview;
    EXPECT_EQ(history.Operations.back()->Kind, TApplyTemplateModel::kOperationKind);
    EXPECT_TRUE(Doc->SectionAt(0)->Page.Landscape);
    // Looked up only after OK, because applying a template can change the style list.
    const int32_t quote = Doc->Styles().IndexOfName("Quote");
    ASSERT_GE(quote, 0);
    EXPECT_EQ(Doc->Styles()[quote]->CharFormat[csSize], 36) << "the same-named style is replaced";
    // One undo brings the document back.
    Undo(*Doc);
    EXPECT_EQ(CompareDocs(*Doc, *Before), "") << preview;
    // The second round works on the same document and should start without the undone operation of
    // the first.
    DiscardRedoHistory(*Doc);
  }
}

TEST_F(ApplyTemplateModelTest, ASourceThatDoesNotLoadChangesNothing) {
  for (const bool preview : {true, false}) {
    Options().Internal.ApplyTemplatePreview = preview;
    TApplyTemplateModel model(*Doc, Sources);
    // This line sorts first and is therefore selected from the start; choosing it again must not
    // help it to load.
    model.Select(Line(model, "Document \"Broken.rtf\""));
    EXPECT_FALSE(model.Ok()) << preview;
    EXPECT_FALSE(model.PreviewApplied());
    EXPECT_EQ(CompareDocs(*Doc, *Before), "") << preview;
    // The document was freshly loaded, so even one operation recorded by the failed attempt would
    // show here.
    EXPECT_FALSE(CanUndo(*Doc));
  }
}

}  // namespace
