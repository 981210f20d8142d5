// Printing from the command line in the real program: "-pt document printer" prints the document
// on the named CUPS queue (the private cups-pdf queue of the test run) with no dialog, one-sided,
// and leaves the two-sided option as it was; a printer the system does not know says that the
// printer cannot be used.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/Options.h"
#include "core/ui/MessageDlgForm.h"
#include "printing/PrintJob.h"
#include "shell/ui/Startup.h"
#include "support/CupsQueue.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class CommandLinePrintProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::UseAsHome(home);
    app = std::make_unique<QApplication>(testsupport::gArgc, testsupport::gArgv);
    // Printing happens during start-up, before a test could answer: every window that comes up
    // is noted (a message by its text) and closed.
    QObject::connect(&watch, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        const auto* message = qobject_cast<TMessageDlgForm*>(modal);
        shown.push_back(message ? message->TextViewer()->ShownText().toStdString() : modal->windowTitle().toStdString());
        modal->close();
      }
    });
    watch.start(50);
  }
  void TearDown() override {
    watch.stop();
    Shutdown();
    app.reset();
  }
  fs::path Document(const std::string& name) {
    const fs::path file = home / name;
    fs::copy_file(testsupport::SourceDir() / "tests" / "data" / "printing" / "ten-pages.rtf", file,
                  fs::copy_options::overwrite_existing);
    return file;
  }

  testsupport::TempDir home;
  std::unique_ptr<QApplication> app;
  QTimer watch;
  std::vector<std::string> shown;
};

TEST_F(CommandLinePrintProgramTest, PrintToPrintsOnTheNamedQueueWithoutADialog) {
  const std::optional<testsupport::TCupsQueue> queue = testsupport::TCupsQueue::FromEnvironment();
  if (!queue) GTEST_SKIP() << testsupport::TCupsQueue::kMissing;
  const std::string title = "command-line-" + std::to_string(::getpid());
  const fs::path file = Document(title + ".rtf");
  ASSERT_TRUE(Startup({"-pt", file.string(), queue->Name, "-dls", "-dss"}));
  EXPECT_TRUE(shown.empty()) << shown.front();
  EXPECT_FALSE(Options().Print.TwoSided);
  const std::string line = queue->WaitForPageLog(title);
  ASSERT_FALSE(line.empty()) << "no job " << title << " in " << queue->PageLog;
  EXPECT_NE(line.find(" one-sided "), std::string::npos) << line;
  const fs::path pdf = queue->WaitForOutput(title);
  ASSERT_FALSE(pdf.empty());
  std::smatch pages;
  const std::string info = testsupport::CommandOutput("pdfinfo '" + pdf.string() + "'");
  ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages:\\s+(\\d+)"))) << info;
  EXPECT_EQ(std::stoi(pages[1]), 10);
}

TEST_F(CommandLinePrintProgramTest, PrintToAnUnknownPrinterSaysItCannotBeUsed) {
  const fs::path file = Document("unknown-printer.rtf");
  ASSERT_TRUE(Startup({"-pt", file.string(), "no such printer; touch /tmp/x", "-dls", "-dss"}));
  EXPECT_EQ(shown, std::vector<std::string>{kCannotInitializePrinter});
}

}  // namespace
