#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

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
  EXPECT_FALSE(game::ParseSimOptions({"--settings-dir", ""}, options, error));
  EXPECT_FALSE(game::ParseSimOptions({"--settings-dir"}, options, error));
}

TEST(SimSettingsDir, TheRunUsesTheDirectoryAndUninstallsItsServicesWhenItEnds) {
  testing_support::TempDir dir;
  const auto settingsDir = dir / "settings";
  EXPECT_EQ(game::RunSim({"--frames", "2", "--content", ROADFILL_CONTENT_DIR, "--settings-dir", settingsDir.string()}),
            0);
  EXPECT_TRUE(std::filesystem::is_directory(settingsDir));
  // The run's services died with it; nothing may still point at them.
  const engine::ServiceSet after = engine::Services::Installed();
  EXPECT_EQ(after.settings, nullptr);
  EXPECT_EQ(after.uuid, nullptr);
  EXPECT_EQ(after.analytics, nullptr);
  EXPECT_EQ(after.social, nullptr);
}

// Every start of the game runs the service start-up placed in the shipped scene: the
// first start saves a version-4 id, the next one reads the same id back and writes
// nothing (the file keeps its bytes, its inode and its time).
TEST(SimSettingsDir, TheShippedSceneKeepsOneUserIdAcrossStarts) {
  testing_support::TempDir dir;
  const auto settingsDir = dir / "install";
  const std::vector<std::string> start = {"--frames",          "2", "--content", ROADFILL_CONTENT_DIR, "--settings-dir",
                                          settingsDir.string()};
  ASSERT_EQ(game::RunSim(start), 0);
  const auto file = settingsDir / "settings.json";
  std::ifstream in(file);
  const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(saved.is_object()) << file;
  ASSERT_TRUE(saved.contains("UUID"));
  const std::string id = saved["UUID"].get<std::string>();
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << id;

  const auto firstWrite = std::filesystem::last_write_time(file);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  std::ifstream firstText(file);
  const std::string bytes((std::istreambuf_iterator<char>(firstText)), {});

  ASSERT_EQ(game::RunSim(start), 0);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the second start replaced the settings file";
  EXPECT_EQ(std::filesystem::last_write_time(file), firstWrite);
  std::ifstream secondText(file);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(secondText)), {}), bytes);
}

}  // namespace
