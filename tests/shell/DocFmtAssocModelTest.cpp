/*
 * Tests the settings model that assigns a template and a default format to the savable document
 * formats. The model edits its own Copy of the record, so the caller's record stays unchanged
 * while the user is still choosing. Selecting a line or setting a template checks that the
 * template file exists and reports a missing one through the global message presenter.
 */
#include "shell/settings/DocFmtAssocModel.h"

#include <gtest/gtest.h>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/ScriptedMessagePresenter.h"
#include "shell/documents/DocTemplates.h"
#include "support/TestSupport.h"

namespace {

// The presenter is registered globally by pointer, so TearDown takes it out before the member it
// points to is destroyed.
class DocFmtAssocModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetMessagePresenter(&presenter);
    // The folder ends in a slash because template names are appended to it directly.
    folder = (home / "Templates").string() + "/";
    std::filesystem::create_directories(folder);
    for (const char* name : {"Normal.rtf", "Plain.rtf"}) testsupport::WriteFileBytes(folder + name, "{\\rtf1 }");
  }
  void TearDown() override { SetMessagePresenter(nullptr); }
  testsupport::TempDir home;
  std::string folder;
  TScriptedMessagePresenter presenter;
};

TEST_F(DocFmtAssocModelTest, OnlyTheFiveSavableFormatsAreListedWithTheirTemplates) {
  ASSERT_EQ(kDocFormatTemplates.size(), 5u);
  const int32_t ids[] = {0, 1, 2, 4, 6};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(kDocFormatTemplates[i].Format, ids[i]) << "no OpenDocument (3), no Write (5)";
  TDefDocTemplates templates;
  TDocFmtAssocModel model(templates, folder);
  const char* expected[] = {"Normal.rtf", "Normal.rtf", "Normal.rtf", "Normal.rtf", "Plain.rtf"};
  for (int i = 0; i < 5; ++i) {
    model.Select(i);
    EXPECT_EQ(model.TemplateName(), expected[i]) << kDocFormatTemplates[static_cast<size_t>(i)].Name;
  }
  EXPECT_TRUE(presenter.Shown.empty()) << "every template file is there";
}

TEST_F(DocFmtAssocModelTest, AMissingTemplateIsReportedWithItsFullPathOnSelectionAndAfterAChange) {
  TDefDocTemplates templates;
  templates.Template_DOCX = "Letters/Gone.rtf";
  TDocFmtAssocModel model(templates, folder);
  model.Select(2);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Cannot open file \"" + folder + "Letters/Gone.rtf\".");
  EXPECT_EQ(presenter.Shown[0].DlgType, mtError);
  // An existing template adds no message, so the count stays at 1; the missing one after it raises
  // it to 2.
  model.SetTemplate("Normal.rtf");
  EXPECT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(model.Copy.Template_DOCX, "Normal.rtf");
  model.SetTemplate("Other.rtf");
  EXPECT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(templates.Template_DOCX, "Letters/Gone.rtf") << "the record itself waits for OK";
}

TEST_F(DocFmtAssocModelTest, TheBuiltInTemplatesNeedNoFileInTheTemplatesFolder) {
  const std::string templates = GetTemplatesFolder();
  std::error_code error;
  // The error code keeps remove from throwing; a file that was never there is fine too.
  for (const char* name : {"Normal.rtf", "Plain.rtf"}) std::filesystem::remove(templates + name, error);
  TDefDocTemplates record;
  record.Template_DOC = "Letters/Normal.rtf";  // the built-in name elsewhere is an ordinary file
  TDocFmtAssocModel model(record, templates);
  // Of the five selections one reports an error: the DOC entry, whose path leads into a subfolder.
  for (int i = 0; i < 5; ++i) model.Select(i);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Cannot open file \"" + templates + "Letters/Normal.rtf\".");
}

TEST_F(DocFmtAssocModelTest, TheDefaultFormatIsChosenByLine) {
  TDefDocTemplates templates;
  templates.DefDocFmt = 4;
  TDocFmtAssocModel model(templates, folder);
  // The lines hold formats 0, 1, 2, 4 and 6, so format 4 stands at index 3 and, the other way
  // round, index 4 sets format 6.
  EXPECT_EQ(model.DefaultFormatIndex(), 3);
  model.SetDefaultFormat(4);
  EXPECT_EQ(model.Copy.DefDocFmt, 6);
  templates.DefDocFmt = 3;  // OpenDocument cannot be saved: the first line shows
  EXPECT_EQ(TDocFmtAssocModel(templates, folder).DefaultFormatIndex(), 0);
}

}  // namespace
