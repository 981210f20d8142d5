// The addresses of the maker's pages: every page of the site, however its path is written, is
// the site's address and the path joined by exactly one "/".
#include <gtest/gtest.h>

#include <string>

#include "shell/commands/HelpCommands.h"

namespace {

TEST(MakersPages, APathJoinsTheSiteWithOneSlash) {
  const std::string home = MakersHomePage();
  ASSERT_EQ(home.rfind("https://", 0), 0u) << home;
  ASSERT_EQ(home.back(), '/') << "the home page is the site's root";
  for (const char* path : {"support", "/support", "//support"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(MakersPage(path), home + "support");
  }
  EXPECT_EQ(MakersSupportPage(), home + "support");
  EXPECT_EQ(MakersPage("/en/news/release_notes.php?v=2"), home + "en/news/release_notes.php?v=2");
  EXPECT_EQ(MakersPage(""), home);
}

}  // namespace
