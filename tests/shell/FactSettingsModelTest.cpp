/*
 * Drives the settings model through a recording host and a scripted message presenter, so a test
 * can read what was started, brought to the front or shown. A test sets what the host reports
 * about other instances, calls the model and then checks the recordings. These add up over a test,
 * so later counts include the earlier calls.
 */
#include "shell/settings/FactSettingsModel.h"

#include <gtest/gtest.h>

#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "support/RecordingFactSettingsHost.h"

namespace {

class FactSettingsModelTest : public ::testing::Test {
protected:
  // The presenter is registered globally, so TearDown has to withdraw it before the fixture's
  // member is destroyed.
  void SetUp() override { SetMessagePresenter(&presenter); }
  void TearDown() override { SetMessagePresenter(nullptr); }
  TScriptedMessagePresenter presenter;
  testsupport::TRecordingFactSettingsHost host;
  // The model goes on using host after construction: the tests change its lists later and expect
  // the model to notice. host must therefore stay declared before it.
  TFactSettingsModel model{host};
};

TEST_F(FactSettingsModelTest, ATestCopyStartsWithoutSettingsUnlessOneRunsAlready) {
  // Another instance with the user's settings does not count as a test copy.
  host.Others = {"/run/quillora/10.sock"};
  model.LaunchTestCopy();
  ASSERT_EQ(host.Started.size(), 1u);
  EXPECT_EQ(host.Started[0], (std::vector<std::string>{"-dls", "-dss"}));
  EXPECT_TRUE(host.Fronted.empty());

  host.Others = {"/run/quillora/10.sock", "/run/quillora/11.sock"};
  host.WithoutSettings = {"/run/quillora/11.sock"};
  model.LaunchTestCopy();
  EXPECT_EQ(host.Started.size(), 1u) << "no second test copy";
  EXPECT_EQ(host.Fronted, std::vector<std::string>{"/run/quillora/11.sock"});
  EXPECT_TRUE(presenter.Shown.empty());

  host.Others.clear();
  host.StartSucceeds = false;
  model.LaunchTestCopy();
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].DlgType, mtError) << "a failed start is reported";
}

TEST_F(FactSettingsModelTest, TheSwitchIsRefusedWhileOtherInstancesRunAndOtherwiseAsks) {
  host.Others = {"/run/quillora/10.sock"};
  EXPECT_FALSE(model.SwitchToFactorySettings());
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Please close other running instances of Quillora.");
  EXPECT_TRUE(host.Started.empty());

  host.Others.clear();
  presenter.Click(mbkNo);
  EXPECT_FALSE(model.SwitchToFactorySettings());
  presenter.Click(mbkYes);
  EXPECT_TRUE(model.SwitchToFactorySettings());
  // One refusal, one question answered No and one answered Yes, so the last entry is the question
  // that let the switch through.
  ASSERT_EQ(presenter.Shown.size(), 3u);
  EXPECT_EQ(presenter.Shown[2].Text, "Are you sure that you want to switch to factory settings of Quillora?");
  EXPECT_EQ(presenter.Shown[2].DlgType, mtConfirmation);
  EXPECT_TRUE(host.Started.empty()) << "the command restarts the program, not the dialog";
}

}  // namespace
