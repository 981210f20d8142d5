// One application object for every widget test of this executable, made before the first test
// and kept to the end (Qt allows one per process).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

namespace {

class TApplicationEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }
  void TearDown() override { delete qApp; }
};

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

}  // namespace
