// Every core test runs under English (United States) as the user's locale, whatever the machine's
// environment says, so comparisons and pictures are the same everywhere.
#include <gtest/gtest.h>

#include "platform/Locale.h"

namespace {

class TUserLocaleEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    SetUserDefaultLcid(kLcidEnglishUS);
  }
};

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new TUserLocaleEnvironment);

}  // namespace
