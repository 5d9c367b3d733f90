/*
 * Checks which directory is chosen from the two values passed in as arguments, so no test has to
 * change the environment: an absolute first value wins, otherwise .config under the home is used.
 */
#include <gtest/gtest.h>

#include "engine/backend/native/UserSettingsDirectory.h"

namespace {

TEST(UserSettingsDirectory, FollowsTheXdgRules) {
  struct Case {
    const char* xdgConfigHome;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/config", "/home/ann", "/xdg/config/roadfill"},
      {nullptr, "/home/ann", "/home/ann/.config/roadfill"},
      {"", "/home/ann", "/home/ann/.config/roadfill"},              // set but empty: ignored
      {"relative/dir", "/home/ann", "/home/ann/.config/roadfill"},  // relative: ignored
      {nullptr, nullptr, ""},
      {nullptr, "relative-home", ""},
  };
  for (const Case& c : cases) {
    // Null stands for an unset variable and must not be streamed as text, hence the substitutes.
    EXPECT_EQ(engine::UserSettingsDirectory(c.xdgConfigHome, c.home), std::filesystem::path(c.expected))
        << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
