/*
 * Runs one engine per test and drives it frame by frame, resetting the game's static records
 * before the engine is built and after it is destroyed.
 */
#include "TestWorld.h"

#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "rules/integrations/ThirdPartyIntegrations.h"

namespace testing_support {

namespace {
void ResetStaticRecords() {
  Tools::SingletonRecords::ResetAllForTests();
  Tools::Pauser::ResetIdsForTests();
  Brenvik::ThirdPartyIntegrations::ResetForTests();
}
}  // namespace

TestWorld::TestWorld(std::uint64_t seed) {
  ResetStaticRecords();
  engine_ = std::make_unique<engine::Engine>(seed);
  engine_->SetPointerSource(&pointer_);
}

TestWorld::~TestWorld() {
  // Left to member destruction, the engine would go only after this body, and so after the reset
  // below.
  engine_.reset();
  // Tearing the scene down marks every singleton as destroyed; the next test starts clean.
  ResetStaticRecords();
}

void TestWorld::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine_->RunFrame(dt);
}

void TestWorld::StepEach(std::initializer_list<double> frameTimes) {
  for (double dt : frameTimes) engine_->RunFrame(dt);
}

int TestWorld::StepSeconds(double seconds, double dt) {
  const double end = GetEngine().Clock().Now() + seconds;
  int frames = 0;
  // Summed frame times can land just under the end; without the tolerance, 1 second at 1/60 could
  // run a 61st frame.
  while (GetEngine().Clock().Now() + 1e-9 < end) {
    engine_->RunFrame(dt);
    ++frames;
  }
  return frames;
}

engine::SceneObject& TestWorld::Create(const std::string& name, engine::SceneObject* parent) {
  return GetScene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
}

}  // namespace testing_support
