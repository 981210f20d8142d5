// The Import Styles dialog's choices: the sources offered (never the edited document's file),
// the source chosen last chosen again, a source that does not load, the refusal of an empty
// choice, and the styles brought into the sheet.
#include "dialogs/ImportStylesModel.h"

#include <gtest/gtest.h>

#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "dialogs/StyleSheetEdit.h"
#include "document/Doc.h"
#include "document/StyleList.h"
#include "services/DocumentServices.h"

namespace {

class ImportStylesModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetMessagePresenter(&Presenter);
    Target.InitNew();
    Target.FileName = "/home/ann/Letters/Offer.rtf";
  }
  void TearDown() override {
    // The presenter dies with the fixture, so the global pointer to it has to be cleared first.
    SetMessagePresenter(nullptr);
    Options().Internal.ImportStyles_LastUsedFile.clear();
  }
  // Loads a source with one style of its own; the open document is only borrowed.
  TImportStylesModel::TLoader Loader() {
    return [this](const std::string& path) {
      TImportStylesModel::TLoaded loaded;
      ++Loads;
      // A failed load is a result with neither Doc nor Owned set; the attempt still counts in
      // Loads.
      if (path.find("Broken") != std::string::npos) return loaded;
      if (path == OpenPath) {
        // Owned stays empty here, so discarding the result cannot delete the fixture's document.
        loaded.Doc = &Open;
        return loaded;
      }
      loaded.Owned = std::make_unique<TDoc>(true);
      loaded.Owned->InitNew();
      TStyle& own = *loaded.Owned->Styles().AddNew();
      // The number keeps the style names of separate loads apart: the first load gives "Memo 1",
      // the second "Memo 2".
      own.Name = own.DisplayName = "Memo " + std::to_string(Loads);
      own.BasedOn = 0;
      // Doc points at the heap object that Owned holds, so it stays valid when the result is
      // moved.
      loaded.Doc = loaded.Owned.get();
      return loaded;
    };
  }
  std::vector<std::string> Paths() const {
    return {"/data/Templates/Normal.rtf", "/data/Templates/Letters/Formal.rtf", "/home/ann/Letters/Offer.rtf",
            OpenPath, "/data/Templates/Broken.rtf"};
  }

  // Declared before the documents, so it is constructed before them and destroyed after them.
  TDocumentServices Services;
  TScriptedMessagePresenter Presenter;
  TDoc Target{true};
  TDoc Open{true};
  std::string OpenPath = "/home/ann/Reports/Q3.rtf";
  int Loads = 0;
};

TEST_F(ImportStylesModelTest, TheEditedDocumentIsNeverOfferedAndTheLastSourceIsChosenAgain) {
  TImportStylesModel model(Paths(), "/data/Templates/", Target.FileName, Loader());
  std::vector<AnsiString> shown;
  for (const auto& [text, path] : model.Sources()) shown.push_back(text);
  // Five paths give four rows, since Offer.rtf is left out. The document row precedes the
  // templates, which are sorted by their path below the template folder and not in the order of
  // Paths().
  EXPECT_EQ(shown, (std::vector<AnsiString>{"Document \"Q3.rtf\"", "Template \"Broken.rtf\"",
                                            "Template \"Letters/Formal.rtf\"", "Template \"Normal.rtf\""}));
  EXPECT_EQ(model.InitialSource(""), 0);
  EXPECT_EQ(model.InitialSource("/data/Templates/Letters/Formal.rtf"), 2);
  EXPECT_EQ(model.InitialSource("/gone/Old.rtf"), 0) << "a source no longer offered";
  EXPECT_EQ(TImportStylesModel({}, "/data/Templates/", Target.FileName, Loader()).InitialSource(""), -1);
}

TEST_F(ImportStylesModelTest, ASourceThatDoesNotLoadListsNothingAndImportsNothing) {
  TImportStylesModel model(Paths(), "/data/Templates/", Target.FileName, Loader());
  EXPECT_FALSE(model.ChooseSource(1));  // Broken.rtf
  EXPECT_TRUE(model.Styles().empty());
  EXPECT_EQ(model.SourceDoc(), nullptr);
  TStyleSheetEdit sheet(Target);
  int32_t highlighted = -1;
  // Row 0 does not exist without a loaded source, so the answer is the same as for an empty
  // choice.
  EXPECT_EQ(model.Import({0}, sheet, highlighted), kChooseStylesToImport);
  EXPECT_EQ(sheet.Styles().Count(), Target.Styles().Count());
}

TEST_F(ImportStylesModelTest, ChosenStylesComeInAndTheFirstAddedOneIsHighlighted) {
  TImportStylesModel model(Paths(), "/data/Templates/", Target.FileName, Loader());
  ASSERT_TRUE(model.ChooseSource(3));  // Normal.rtf, read for the choice
  // The Memo row is searched for by prefix, because the source may list other styles and the
  // number depends on the loads so far.
  int32_t memo = -1;
  for (size_t row = 0; row < model.Styles().size(); ++row)
    if (model.Styles()[row].first.rfind("Memo", 0) == 0) memo = static_cast<int32_t>(row);
  ASSERT_GE(memo, 0);
  TStyleSheetEdit sheet(Target);
  int32_t highlighted = -1;
  EXPECT_EQ(model.Import({}, sheet, highlighted), kChooseStylesToImport) << "nothing chosen";
  ASSERT_EQ(model.Import({memo}, sheet, highlighted), "");
  // Target keeps its count, so the import changes the sheet and not yet the document.
  ASSERT_EQ(sheet.Styles().Count(), Target.Styles().Count() + 1);
  ASSERT_GE(highlighted, 0);
  EXPECT_EQ(sheet.Styles()[highlighted]->DisplayName.rfind("Memo", 0), 0u);
  EXPECT_EQ(TStyleSheetEdit::DocumentIndex(*sheet.Styles()[highlighted]), -1) << "new to the document";
  EXPECT_EQ(Options().Internal.ImportStyles_LastUsedFile, "/data/Templates/Normal.rtf");

  // The open document is borrowed, never owned.
  ASSERT_TRUE(model.ChooseSource(0));
  EXPECT_EQ(model.SourceDoc(), &Open);
}

}  // namespace
