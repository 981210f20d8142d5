// Every core test runs under English (United States) as the user's locale, whatever the machine's
// environment says, so comparisons and pictures are the same everywhere.
#include <gtest/gtest.h>

#include "core/CodePages.h"
#include "platform/Locale.h"

namespace {

class TUserLocaleEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    SetUserDefaultLcid(kLcidEnglishUS);
    ReadUserCodePage();
  }
};

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new TUserLocaleEnvironment);

}  // namespace
