/*
 * Runs whole app starts against a real settings directory and checks what each leaves behind.
 * StartApp builds the services, runs the integrations for one world step and copies out the id,
 * the calls and the warnings. Starts in one test share nothing but the directory, so whatever the
 * second one knows came from its files. The settings file must stay untouched once the id exists,
 * while the events file grows with each start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/backend/native/NativeServices.h"
#include "engine/core/CapturingLogSink.h"
#include "engine/core/Log.h"
#include "rules/integrations/ThirdPartyIntegrations.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TestWorld;

const std::regex kVersion4(R"([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})");

// Holds copies, because the services and the world they come from are gone when StartApp returns.
struct AppStart {
  std::string savedId;
  std::vector<std::string> calls;
  std::vector<std::string> warnings;
};

// One start of the app on a settings directory, as `roadfill sim --settings-dir` makes it.
AppStart StartApp(const std::filesystem::path& dir) {
  engine::CapturingLogSink loadLog;  // the settings file is read before the world exists
  engine::NativeServices services(dir);
  TestWorld world;
  world.CreateWith<Brenvik::ThirdPartyIntegrations>("Services");
  world.Step();
  AppStart run{services.Settings().GetString("UUID"), services.Events().Texts(),
               loadLog.Texts(engine::LogLevel::Warning)};
  // Warnings from loading come first, then those from the world's own log, so a test can count
  // both together.
  for (const std::string& warning : world.Log().Texts(engine::LogLevel::Warning)) run.warnings.push_back(warning);
  return run;
}

// Expects one JSON object a line and keeps just service and call, leaving out arguments such as
// the id, which differs from run to run. A malformed line throws and fails the test.
std::vector<std::string> CallsInEventsFile(const std::filesystem::path& file) {
  std::istringstream lines(ReadFile(file));
  std::vector<std::string> calls;
  for (std::string line; std::getline(lines, line);) {
    const auto event = nlohmann::json::parse(line);
    calls.push_back(event["service"].get<std::string>() + " " + event["call"].get<std::string>());
  }
  return calls;
}

ino_t Inode(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_ino;
}

TEST(NativeServices, TheIdIsMadeOnceAndReadBackOnEveryLaterStart) {
  TempDir dir;
  const AppStart first = StartApp(dir.Path());
  EXPECT_TRUE(std::regex_match(first.savedId, kVersion4)) << first.savedId;
  EXPECT_TRUE(first.warnings.empty());
  const auto settingsFile = dir / "settings.json";
  // Compares the whole object, so any further key saved at a first start fails here.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(settingsFile)), nlohmann::json::object({{"UUID", first.savedId}}));
  const std::string savedText = ReadFile(settingsFile);
  // Equal text could also come from a rewrite; the inode tells the two apart, as a write replaces
  // the file.
  const ino_t savedInode = Inode(settingsFile);

  const AppStart second = StartApp(dir.Path());
  EXPECT_EQ(second.savedId, first.savedId);
  EXPECT_THAT(second.calls, testing::Contains("analytics: SetCustomUserId " + first.savedId));
  EXPECT_EQ(ReadFile(settingsFile), savedText);
  EXPECT_EQ(Inode(settingsFile), savedInode);  // not even rewritten
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"events.jsonl", "settings.json"}));

  // Order counts: the user id is set before analytics Init.
  const std::vector<std::string> oneStart = {"social Init", "social IsInitialized", "social ActivateApp",
                                             "analytics SetCustomUserId", "analytics Init"};
  std::vector<std::string> twoStarts = oneStart;
  twoStarts.insert(twoStarts.end(), oneStart.begin(), oneStart.end());
  // The second start appends to the file, giving 5 + 5 = 10 calls, and does not truncate it.
  EXPECT_EQ(CallsInEventsFile(dir / "events.jsonl"), twoStarts);
}

TEST(NativeServices, ACorruptSettingsFileIsSetAsideAndANewIdIsMade) {
  TempDir dir;
  // Cut off inside the value, so the text does not parse and the half id must not be used.
  testing_support::WriteFile(dir / "settings.json", "{\"UUID\": \"half-writ");
  const AppStart run = StartApp(dir.Path());
  EXPECT_TRUE(std::regex_match(run.savedId, kVersion4)) << run.savedId;
  ASSERT_EQ(run.warnings.size(), 1u);
  EXPECT_THAT(run.warnings[0], testing::HasSubstr((dir / "settings.json").string()));
  std::string aside;
  // rfind with position 0 can match only at the start, so this is a prefix test.
  for (const std::string& name : dir.Entries())
    if (name.rfind("settings.json.corrupt-", 0) == 0) aside = name;
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(ReadFile(dir / aside), "{\"UUID\": \"half-writ");
  // The replacement id was saved too: another start reads the same one back.
  EXPECT_EQ(StartApp(dir.Path()).savedId, run.savedId);
}

TEST(NativeServices, AnUnwritableDirectoryWarnsOnceAndTheRunGoesOn) {
  TempDir dir;
  // A file stands where the directory should be, so neither settings.json nor events.jsonl can be
  // created.
  testing_support::WriteFile(dir / "blocker", "");
  const AppStart run = StartApp(dir / "blocker");
  EXPECT_TRUE(std::regex_match(run.savedId, kVersion4));
  // One for the settings, one for the events file: each store says it once.
  EXPECT_EQ(run.warnings.size(), 2u);
  // The calls are read from memory, so all five are there although no events file could be
  // written.
  EXPECT_EQ(run.calls.size(), 5u);
}

}  // namespace
