/*
 * Checks where a ServiceEventLog sends the calls that recording SDKs report to it: to the captured
 * log, to a file of JSON lines and to its own list of events. The recorders are also driven
 * directly, to fix when a held-back Init runs its callbacks, and installed through nested scopes,
 * to fix what Services hands out as each scope ends. Every recorder is built on an event log and
 * reports into it, so the log is declared first and outlives them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "TempDir.h"
#include "engine/core/CapturingLogSink.h"
#include "engine/core/Log.h"
#include "engine/services/RecordingAnalyticsSdk.h"
#include "engine/services/RecordingSocialSdk.h"
#include "engine/services/ScopedServices.h"
#include "engine/services/ServiceEventLog.h"
#include "engine/services/Services.h"

namespace {

using engine::CapturingLogSink;
using engine::LogLevel;
using engine::RecordingSocialSdk;
using engine::ServiceEventLog;
using testing::ElementsAre;
using testing_support::ReadFile;
using testing_support::TempDir;

TEST(ServiceEventLog, EachCallGoesToTheLogAndToOneJsonLineOfTheFile) {
  TempDir dir;
  CapturingLogSink log;
  ServiceEventLog events;
  events.SetFile((dir / "events.jsonl").string());
  engine::RecordingAnalyticsSdk analytics(events);
  // The quotes and the newline have to be escaped in the file: a raw newline would split the
  // record in two, and getline would hand parse() half an object.
  analytics.SetCustomUserId("id \"quoted\"\n");
  analytics.Init();

  EXPECT_THAT(log.Texts(LogLevel::Info), ElementsAre("analytics: SetCustomUserId id \"quoted\"\n", "analytics: Init"));
  std::istringstream lines(ReadFile(dir / "events.jsonl"));
  std::vector<nlohmann::json> parsed;
  for (std::string line; std::getline(lines, line);) parsed.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[0]["service"], "analytics");
  EXPECT_EQ(parsed[0]["call"], "SetCustomUserId");
  EXPECT_EQ(parsed[0]["detail"], "id \"quoted\"\n");
  EXPECT_EQ(parsed[1]["call"], "Init");
  // A call without a detail leaves the member out instead of writing an empty string.
  EXPECT_FALSE(parsed[1].contains("detail"));
  EXPECT_TRUE(parsed[1]["time"].is_string());
}

TEST(ServiceEventLog, AnUnwritableFileWarnsOnceAndTheCallsStillReachTheLog) {
  TempDir dir;
  CapturingLogSink log;
  ServiceEventLog events;
  // Nothing creates missing-dir, so the file cannot be opened. Two calls follow, to show that the
  // warning is not repeated for each.
  events.SetFile((dir / "missing-dir" / "events.jsonl").string());
  engine::RecordingAnalyticsSdk analytics(events);
  analytics.Init();
  analytics.Init();
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  EXPECT_EQ(log.Count("analytics: Init"), 2);
  EXPECT_EQ(events.Events().size(), 2u);
}

TEST(RecordingSocialSdk, PendingInitRunsEachCallbackOnceWhenItCompletes) {
  ServiceEventLog events;
  RecordingSocialSdk social(events, RecordingSocialSdk::Completion::OnRequest);
  int runs = 0;
  social.Init(engine::Callback<>::Free([&runs] { ++runs; }));
  // Adding 10 instead of 1 lets the sum tell the callbacks apart: 11 is each of them once, 1 or 10
  // means one was lost, 12 or 21 that one ran twice.
  social.Init(engine::Callback<>::Free([&runs] { runs += 10; }));
  EXPECT_FALSE(social.IsInitialized());
  EXPECT_EQ(runs, 0);
  social.CompleteInit();
  EXPECT_EQ(runs, 11);
  EXPECT_TRUE(social.IsInitialized());
  // A second completion finds no callbacks waiting, so the sum stays at 11.
  social.CompleteInit();
  EXPECT_EQ(runs, 11);
}

TEST(ScopedServices, NestedScopesPutBackWhatWasInstalled) {
  ServiceEventLog events;
  RecordingSocialSdk outer(events), inner(events);
  // Both defaults are kept by address before a scope opens, since the checks below compare which
  // object is installed, not what it holds.
  engine::SocialSdk& defaultSocial = engine::Services::Social();
  engine::SettingsStore& defaultSettings = engine::Services::Settings();
  {
    engine::ScopedServices a({nullptr, nullptr, nullptr, &outer});
    {
      engine::ScopedServices b({nullptr, nullptr, nullptr, &inner});
      EXPECT_EQ(&engine::Services::Social(), &inner);
      EXPECT_EQ(&engine::Services::Settings(), &defaultSettings);  // null entries keep what is there
    }
    EXPECT_EQ(&engine::Services::Social(), &outer);
  }
  EXPECT_EQ(&engine::Services::Social(), &defaultSocial);
}

}  // namespace
