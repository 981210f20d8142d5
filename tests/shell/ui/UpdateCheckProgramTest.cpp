// Help > Check for Updates in the real program against an update server over TLS on the loopback
// interface, with a certificate and a signing key of the test's own: newer releases are shown
// newest first and "Update >" opens the download page in the browser; without news the beta is
// offered; a file without the right signature is refused; an unreachable server asks; the
// monthly reminder opens the dialog when the program closes. The browser is recorded through
// QDesktopServices' URL handler.

#include <QCheckBox>
#include <QDesktopServices>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBrowser>

#include "core/DateTime.h"
#include "shell/ui/CheckUpdateForm.h"
#include "support/Ed25519TestSigner.h"
#include "support/LoopbackHttpServer.h"
#include "ProgramTestSupport.h"

namespace {

using TTestSigner = testsupport::TEd25519TestSigner;

const char* const kNews =
    "[General]\r\nUpdate_Count=3\r\nUpdate_URL=/download/linux.html\r\n"
    "[Update_1]\r\nVersion=2.0.0.9\r\nRelease_Date=20240110\r\nDetails=Older fixes.\r\n"
    "[Update_2]\r\nVersion=2.0.1.1\r\nRelease_Date=20240301\r\nDetails=Faster saving.||Fewer crashes.\r\n"
    "[Update_3]\r\nVersion=2.1.0.0\r\nRelease_Date=notadate\r\nDetails=Tables of figures.\r\n";

class UpdateCheckProgramTest : public programtest::TProgramTest {
protected:
  void SetUp() override {
    TProgramTest::SetUp();
    ::setenv("no_proxy", "127.0.0.1", 1);
    ::setenv("SSL_CERT_FILE", server.CertificateFile().c_str(), 1);
    SetUpdateServer(TUpdateServer{server.Host(), signer.PublicKey()});
    browser = std::make_unique<QTextBrowser>();
    QDesktopServices::setUrlHandler(QStringLiteral("https"), browser.get(), "setSource");
  }
  void TearDown() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    browser.reset();
    SetUpdateServer(MakersUpdateServer());
    ::unsetenv("SSL_CERT_FILE");
    TProgramTest::TearDown();
  }
  void Publish(const std::string& text, const TTestSigner& by) {
    server.Serve(std::string("/") + kUpdateInfoFile, text);
    server.Serve(std::string("/") + kUpdateSignatureFile, by.Sign(text));
  }
  // Help > Check for Updates, as a person picks it.
  static void PickCheckForUpdates() {
    QAction* item = programtest::MainMenuItem(101210);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
  }
  std::string Opened() const { return browser->source().toString().toStdString(); }

  testsupport::TLoopbackHttpsServer server{home.Path()};
  TTestSigner signer;
  // The desktop's browser, recorded: what it was last asked to show.
  std::unique_ptr<QTextBrowser> browser;
};

TEST_F(UpdateCheckProgramTest, NewerReleasesAreShownNewestFirstAndUpdateOpensTheDownloadPage) {
  Publish(kNews, signer);
  Options().Internal.LastChkForUpd = 1;
  bool shown = false;
  WhenModal<TCheckUpdateForm>([&](TCheckUpdateForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle().toStdString(), "Check for Updates");
    EXPECT_TRUE(form.AutoCheckChkBx->isChecked());
    KeepPicture(form, "check-update-intro.png");
    QTest::mouseClick(form.ContinueBtn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(form.DetailsMemo->isVisible(), 60000);
    EXPECT_FALSE(form.IntroLbl->isVisible());
    EXPECT_FALSE(form.ContinueBtn->isVisible());
    EXPECT_EQ(form.ContactingForm(), nullptr);
    EXPECT_TRUE(form.NewVerFoundLbl->text().startsWith(QStringLiteral("Version 2.1.0.0 of Quillora is available.")));
    const std::string details = form.DetailsMemo->toPlainText().toStdString();
    // The newest first; a date that is no date leaves its release undated.
    EXPECT_EQ(details.rfind("Version 2.1.0.0\n-------\nTables of figures.\n\nVersion 2.0.1.1 (released on ", 0), 0u)
        << details;
    EXPECT_NE(details.find("Faster saving.\nFewer crashes."), std::string::npos);
    EXPECT_EQ(details.find("2.0.0.9"), std::string::npos);
    KeepPicture(form, "check-update-news.png");
    QTest::mouseClick(form.MoreDetailsBtn, Qt::LeftButton);
    EXPECT_EQ(Opened(), "https://www.quillora.org/en/news/release_notes.php?v=2.0.1.0");
    // The check box goes with the dialog.
    QTest::mouseClick(form.UpdtBtn, Qt::LeftButton);
  });
  PickCheckForUpdates();
  EXPECT_TRUE(shown);
  EXPECT_EQ(Opened(), "https://" + server.Host() + "/download/linux.html");
  EXPECT_EQ(Options().Internal.LastChkForUpd, DateToDayNumber(Now()));
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(UpdateCheckProgramTest, WithoutNewsABetaIsOfferedAndUnsignedOrUnreachableEndsTheCheck) {
  // Continue, then the dialog closes by itself once the check is over.
  auto runCheck = [this] {
    bool shown = false;
    WhenModal<TCheckUpdateForm>([&shown](TCheckUpdateForm& form) {
      shown = true;
      QTest::mouseClick(form.ContinueBtn, Qt::LeftButton);
    });
    PickCheckForUpdates();
    EXPECT_TRUE(shown);
  };
  // A beta one step above this build: asked, and Yes opens its page on the update server.
  Publish("[General]\r\nUpdate_Count=1\r\nBeta_Version=2.0.1.1\r\nBeta_URL=/beta/\r\n[Update_1]\r\nVersion=2.0.1.0\r\n",
          signer);
  presenter.Click(mbkYes);
  runCheck();
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].Text.find("But a new beta version of Quillora - 2.0.1.1 - is available"),
            std::string::npos);
  EXPECT_EQ(Opened(), "https://" + server.Host() + "/beta/");
  // The beta is this build: the plain message.
  Publish("[General]\r\nBeta_Version=2.0.1.0\r\n", signer);
  presenter.Click(mbkOK);
  runCheck();
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[1].Text.rfind("You are using the latest version of Quillora.", 0), 0u);
  // Signed by another key: refused, however newsy.
  TTestSigner stranger;
  Publish(kNews, stranger);
  presenter.Click(mbkOK);
  runCheck();
  ASSERT_EQ(presenter.Shown.size(), 3u);
  EXPECT_EQ(presenter.Shown[2].DlgType, mtError);
  EXPECT_NE(presenter.Shown[2].Text.find("does not carry the signature"), std::string::npos);
  // The server out of reach: the question, then the notice; the contacting window stood meanwhile.
  server.SetRefusing(true);
  bool contactingSeen = false;
  presenter.During([&contactingSeen] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* contacting = qobject_cast<TContactingForm*>(widget)) {
        contactingSeen = true;
        EXPECT_NE(contacting->TextLbl->text().indexOf(QStringLiteral("Contacting remote host")), -1);
        KeepPicture(*contacting, "check-update-contacting.png");
      }
  });
  presenter.Click(mbkAbort);
  presenter.Click(mbkOK);
  runCheck();
  EXPECT_TRUE(contactingSeen);
  ASSERT_EQ(presenter.Shown.size(), 5u);
  EXPECT_EQ(presenter.Shown[3].Text.rfind("Cannot connect to the remote host " + server.Host(), 0), 0u);
  EXPECT_EQ(presenter.Shown[4].Text.rfind("You just canceled updating", 0), 0u);
  EXPECT_EQ(Opened(), "https://" + server.Host() + "/beta/");
}

TEST_F(UpdateCheckProgramTest, TheMonthlyReminderOpensTheCheckWhenTheProgramCloses) {
  Options().Internal.ChkForUpdts = true;
  Options().Internal.LastChkForUpd = DateToDayNumber(Now()) - 30;
  bool shown = false;
  WhenModal<TCheckUpdateForm>([&shown](TCheckUpdateForm& form) {
    shown = true;
    KeepPicture(form, "check-update-reminder.png");
    // Unticked: no more reminders.
    form.AutoCheckChkBx->setChecked(false);
    QTest::mouseClick(form.CloseBtn, Qt::LeftButton);
  });
  MainForm().close();
  EXPECT_TRUE(shown);
  EXPECT_EQ(Options().Internal.LastChkForUpd, DateToDayNumber(Now()));
  EXPECT_FALSE(Options().Internal.ChkForUpdts);
  Options().Internal.ChkForUpdts = true;
}

}  // namespace
