/*
 * Checks the simulator's settings directory option, first through the parser alone and then
 * through a whole run that must leave no service installed.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/services/Services.h"
#include "shell/headless/SimCommand.h"

namespace {

TEST(SimSettingsDir, IsParsedAndMustNotBeEmpty) {
  game::SimOptions options;
  std::string error;
  ASSERT_TRUE(game::ParseSimOptions({"--settings-dir", "/tmp/x", "--frames", "2"}, options, error)) << error;
  EXPECT_EQ(options.settingsDir, "/tmp/x");
  EXPECT_EQ(options.frames, 2);
  // An empty value and a missing one are both refused.
  EXPECT_FALSE(game::ParseSimOptions({"--settings-dir", ""}, options, error));
  EXPECT_FALSE(game::ParseSimOptions({"--settings-dir"}, options, error));
}

TEST(SimSettingsDir, TheRunUsesTheDirectoryAndUninstallsItsServicesWhenItEnds) {
  testing_support::TempDir dir;
  const auto settingsDir = dir / "settings";
  // The subdirectory does not exist before the run, so finding it afterwards shows that the run
  // created it.
  EXPECT_EQ(game::RunSim({"--frames", "2", "--content", ROADFILL_CONTENT_DIR, "--settings-dir", settingsDir.string()}), 0);
  EXPECT_TRUE(std::filesystem::is_directory(settingsDir));
  // The run's services died with it; nothing may still point at them.
  const engine::ServiceSet after = engine::Services::Installed();
  EXPECT_EQ(after.settings, nullptr);
  EXPECT_EQ(after.uuid, nullptr);
  EXPECT_EQ(after.analytics, nullptr);
  EXPECT_EQ(after.social, nullptr);
}

}  // namespace
