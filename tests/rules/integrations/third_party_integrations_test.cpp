/*
 * Checks the start-up and resume sequence of the component that ties a saved install id, an
 * analytics SDK and a social SDK together. The fixture installs recording services, and creating
 * the component runs its start-up at once, so tests read the calls without stepping a frame.
 * Start-up sets up social, settles the id, then tags analytics with it before initialising
 * analytics. Later tests resume the engine, complete a pending social init by hand, or add further
 * copies to see which one survives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "TestWorld.h"
#include "engine/backend/native/LibuuidGenerator.h"
#include "engine/core/CapturingLogSink.h"
#include "engine/services/MemorySettingsStore.h"
#include "engine/services/RecordingAnalyticsSdk.h"
#include "engine/services/RecordingSocialSdk.h"
#include "engine/services/ScopedServices.h"
#include "engine/services/ServiceEventLog.h"
#include "rules/integrations/ThirdPartyIntegrations.h"

namespace {

using Brenvik::ThirdPartyIntegrations;
using engine::RecordingSocialSdk;
using testing::ElementsAre;
using testing::IsEmpty;

// Counts the writes that reach the store.
class CountingSettings final : public engine::MemorySettingsStore {
 public:
  // Only calls through this override are counted. Tests that need a saved id beforehand call the
  // base version by name, which leaves the count at zero.
  void SetString(std::string_view key, std::string_view value) override {
    ++writes;
    MemorySettingsStore::SetString(key, value);
  }
  int writes = 0;
};

// The real generator, counted.
class CountingUuid final : public engine::UuidGenerator {
 public:
  std::string NewUuid() override {
    ++calls;
    return real.NewUuid();
  }
  engine::LibuuidGenerator real;
  int calls = 0;
};

// Both SDKs write to one event log, so a single list shows the order of calls across them.
class ThirdPartyIntegrationsTest : public testing::Test {
 protected:
  ThirdPartyIntegrations& Start(const std::string& name = "Services") {
    return world.CreateWith<ThirdPartyIntegrations>(name);
  }
  std::vector<std::string> Calls() const { return events.Texts(); }

  CountingSettings settings;
  CountingUuid uuid;
  engine::ServiceEventLog events;
  engine::RecordingAnalyticsSdk analytics{events};
  RecordingSocialSdk social{events};
  // The installed set points at the members above, so they must be declared before it and outlive
  // it.
  engine::ScopedServices installed{{&settings, &uuid, &analytics, &social}};
  testing_support::TestWorld world;  // last, so the scene goes before the services
};

TEST_F(ThirdPartyIntegrationsTest, FirstStartSavesANewIdAndTagsAnalyticsBeforeItsInit) {
  Start();
  ASSERT_EQ(settings.writes, 1);
  ASSERT_EQ(uuid.calls, 1);
  const std::string id = settings.GetString("UUID");
  // The 4 opening the third group and the 8, 9, a or b opening the fourth are the version and
  // variant marks of a random UUID.
  EXPECT_TRUE(
      std::regex_match(id, std::regex(R"([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})")))
      << id;
  // ElementsAre fixes the whole list and its order, so an extra call or an id set after analytics
  // Init fails the test.
  EXPECT_THAT(Calls(), ElementsAre("social: Init", "social: IsInitialized true", "social: ActivateApp",
                                   "analytics: SetCustomUserId " + id, "analytics: Init"));
}

TEST_F(ThirdPartyIntegrationsTest, LaterStartReadsTheSavedIdAndWritesNothing) {
  settings.MemorySettingsStore::SetString("UUID", "0f8fad5b-d9cb-469f-a165-70867728950e");
  Start();
  EXPECT_EQ(settings.writes, 0);
  EXPECT_EQ(uuid.calls, 0);
  EXPECT_THAT(Calls(), testing::Contains("analytics: SetCustomUserId 0f8fad5b-d9cb-469f-a165-70867728950e"));
}

TEST_F(ThirdPartyIntegrationsTest, ASavedValueThatIsNoInstallIdIsReplacedWithAWarning) {
  // Damaged text, and the nil id an older web build saved on a device without crypto.
  for (const char* saved : {"", "hello", "00000000-0000-0000-0000-000000000000",
                            "0f8fad5b-d9cb-469f-a165-70867728950e-extra", "0f8fad5bXd9cb-469f-a165-70867728950e"}) {
    // The bad values cover empty text, plain text, the nil id, a valid id with a tail, and one
    // with a wrong separator.
    SCOPED_TRACE(saved);
    CountingSettings fresh;
    fresh.MemorySettingsStore::SetString("UUID", saved);
    engine::ScopedServices swap({&fresh, nullptr, nullptr, nullptr});
    engine::CapturingLogSink log;
    // Each round starts another component in the same world, so the class state is reset to let
    // every round begin as a first start.
    ThirdPartyIntegrations::ResetForTests();
    Start();
    const std::string id = fresh.GetString("UUID");
    EXPECT_NE(id, saved);
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(fresh.writes, 1);
    // The log sink is new in each round, so exactly one warning must come from this start alone.
    EXPECT_THAT(log.Texts(engine::LogLevel::Warning),
                ElementsAre("integrations: the saved UUID is not an install id; a new one replaces it"));
  }
  // Upper-case digits are read as the same id: kept.
  CountingSettings upper;
  upper.MemorySettingsStore::SetString("UUID", "0F8FAD5B-D9CB-469F-A165-70867728950E");
  engine::ScopedServices swap({&upper, nullptr, nullptr, nullptr});
  ThirdPartyIntegrations::ResetForTests();
  Start();
  // No write means the upper-case text stays in the store as it was, not rewritten in lower case.
  EXPECT_EQ(upper.writes, 0);
}

// A device with no random source: the generator hands out the nil id.
class NilUuid final : public engine::UuidGenerator {
 public:
  std::string NewUuid() override { return "00000000-0000-0000-0000-000000000000"; }
};

TEST_F(ThirdPartyIntegrationsTest, TheNilIdServesTheRunButIsNeverSaved) {
  NilUuid nil;
  // Only the generator is replaced. The analytics call expected below still reaches the fixture's
  // SDK, so a null entry leaves the service already installed in place.
  engine::ScopedServices swap({nullptr, &nil, nullptr, nullptr});
  Start();
  EXPECT_EQ(settings.writes, 0);
  // A stored nil id would be rejected at the next start anyway; with no key saved, that start
  // simply asks for a new id.
  EXPECT_FALSE(settings.HasKey("UUID"));
  EXPECT_THAT(Calls(), testing::Contains("analytics: SetCustomUserId 00000000-0000-0000-0000-000000000000"));
}

TEST_F(ThirdPartyIntegrationsTest, SocialNotReadyAtStartGetsASecondInitWhoseCallbackActivates) {
  // With this setting an init stays unfinished until the test calls CompleteInit.
  social.SetCompletion(RecordingSocialSdk::Completion::OnRequest);
  Start();
  const std::string id = settings.GetString("UUID");
  // Analytics does not wait for social: it is tagged and initialised while the social init is
  // still pending.
  EXPECT_THAT(Calls(),
              ElementsAre("social: Init", "social: IsInitialized false", "social: Init with completion callback",
                          "analytics: SetCustomUserId " + id, "analytics: Init"));
  events.Clear();
  social.CompleteInit();
  // Two inits were requested but only the second carried a callback, so completion activates the
  // app once.
  EXPECT_THAT(Calls(), ElementsAre("social: ActivateApp"));
}

TEST_F(ThirdPartyIntegrationsTest, ResumeReportsOneActivationWhenSocialIsInitialised) {
  Start();
  world.Step();
  events.Clear();
  world.GetEngine().Pause(false);
  EXPECT_THAT(Calls(), ElementsAre("social: IsInitialized true", "social: ActivateApp"));
}

TEST_F(ThirdPartyIntegrationsTest, ResumeInitialisesWithTheActivationCallbackWhenSocialIsNot) {
  social.SetCompletion(RecordingSocialSdk::Completion::OnRequest);
  Start();
  world.Step();
  social.CompleteInit();  // the start-up's own pending init, out of the way
  events.Clear();
  // Simulate a service that has lost its state while in the background.
  RecordingSocialSdk fresh(events, RecordingSocialSdk::Completion::OnRequest);
  // The fixture's SDK is initialised by now and this one is not, so the false answer below shows
  // that the component looks up the current service on resume instead of keeping the one from
  // start-up.
  engine::ScopedServices swap({nullptr, nullptr, nullptr, &fresh});

  world.GetEngine().Pause(false);
  EXPECT_THAT(Calls(), ElementsAre("social: IsInitialized false", "social: Init with completion callback"));
  events.Clear();
  fresh.CompleteInit();
  EXPECT_THAT(Calls(), ElementsAre("social: ActivateApp"));
}

TEST_F(ThirdPartyIntegrationsTest, PauseCallsNothing) {
  Start();
  world.Step();
  events.Clear();
  // True means going to the background; the resume tests pass false.
  world.GetEngine().Pause(true);
  EXPECT_THAT(Calls(), IsEmpty());
  EXPECT_EQ(settings.writes, 1);
}

TEST_F(ThirdPartyIntegrationsTest, SecondCopyRunsTheStartUpOnceAndDestroysItsOwnObject) {
  ThirdPartyIntegrations& first = Start("First");
  // The first copy's calls are dropped, so the list below is the second copy's full start-up.
  events.Clear();
  ThirdPartyIntegrations& second = Start("Second");
  const std::string id = settings.GetString("UUID");
  EXPECT_THAT(Calls(), ElementsAre("social: Init", "social: IsInitialized true", "social: ActivateApp",
                                   "analytics: SetCustomUserId " + id, "analytics: Init"));
  // The count stays at one because the second copy reads the id that the first one saved.
  EXPECT_EQ(settings.writes, 1);
  EXPECT_TRUE(first.Object().IsPersistent());
  // The extra copy is only marked at this point; it leaves the scene in the next step.
  EXPECT_TRUE(second.Object().IsBeingDestroyed());
  EXPECT_FALSE(first.Object().IsBeingDestroyed());

  world.Step();
  EXPECT_EQ(world.Find("Second"), nullptr);
  ASSERT_NE(world.Find("First"), nullptr);
  // Only the survivor hears of the return from the background.
  events.Clear();
  world.GetEngine().Pause(false);
  // Had both copies been listening, this pair of calls would appear twice.
  EXPECT_THAT(Calls(), ElementsAre("social: IsInitialized true", "social: ActivateApp"));
}

TEST_F(ThirdPartyIntegrationsTest, SecondCopysCompletionStillActivatesAfterItsObjectIsGone) {
  social.SetCompletion(RecordingSocialSdk::Completion::OnRequest);
  Start("First");
  Start("Second");
  world.Step();
  ASSERT_EQ(world.Find("Second"), nullptr);
  events.Clear();
  social.CompleteInit();
  // Each copy left one callback pending, so there are two activations. The second copy's callback
  // must therefore not depend on its object, which is already gone.
  EXPECT_THAT(Calls(), ElementsAre("social: ActivateApp", "social: ActivateApp"));
}

TEST_F(ThirdPartyIntegrationsTest, ACopyMadeAfterTheFirstIsDestroyedTakesItsPlace) {
  ThirdPartyIntegrations& first = Start("First");
  world.GetScene().Destroy(first.Object());
  // Still in the scene until the frame ends, but already on its way out.
  ThirdPartyIntegrations& sameFrame = Start("SameFrame");
  // The new copy survives, so a first copy already marked for destruction no longer counts as the
  // one in place.
  EXPECT_FALSE(sameFrame.Object().IsBeingDestroyed());
  world.Step();
  ThirdPartyIntegrations& later = Start("Later");
  // The later copy is rejected, which proves that the replacement really took over and still holds
  // the place after the old object was freed.
  EXPECT_TRUE(later.Object().IsBeingDestroyed());
}

}  // namespace
