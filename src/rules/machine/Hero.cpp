#include "rules/machine/Hero.h"

#include <algorithm>
#include <vector>

#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/content/ComponentFields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/FrameClock.h"
#include "rules/framework/Easing.h"
#include "rules/machine/HumanIK.h"

namespace {

std::vector<engine::RigidBody*> BodiesUnder(engine::Transform& root) {
  std::vector<engine::RigidBody*> bodies;
  root.Object().GetComponentsInChildren(bodies);
  return bodies;
}

}  // namespace

void Hero::Awake() {
  if (engine::SkinnedMeshRenderer* renderer = _renderer.Get()) {
    renderer->SetBlendShapeWeight(0, 100.0f);
    renderer->SetBlendShapeWeight(1, 100.0f);
  }
  // The rag doll's parts ride kinematic, posed by the animator and the posing, until
  // FallOff lets physics have them: physics-driven parts would fall out of the pose
  // (and pile up speed) all the way along the road.
  if (engine::Transform* body = _body.Get())
    for (engine::RigidBody* part : BodiesUnder(*body)) part->SetKinematic(true);
}

void Hero::SetFat(float v) { StartRoutine(SetFatAnim(100.0f - v * 100.0f)); }

engine::FrameRoutine Hero::SetFatAnim(float newVal) {
  engine::SkinnedMeshRenderer* renderer = _renderer.Get();
  if (renderer == nullptr) co_return;
  const float start = renderer->GetBlendShapeWeight(0);
  const float target = newVal;
  float t = 0.0f;
  // No final write of the target: the figure stops at the last step below t = 1.
  while (t < 1.0f) {
    const float f = std::clamp(Tools::Easing::EaseInOutBounce(t), 0.0f, 1.0f);
    if (engine::SkinnedMeshRenderer* r = _renderer.Get()) r->SetBlendShapeWeight(0, start + (target - start) * f);
    t += kFatAnimationRate * engine::Time::Delta();
    co_await engine::WaitEndOfFrame{};
  }
}

void Hero::JumpOff() {
  if (auto* animator = Object().GetComponent<engine::Animator>()) animator->SetTrigger("JumpOff");
  StartRoutine(JumpPosition());
}

engine::FrameRoutine Hero::JumpPosition() {
  float t = 0.0f;
  const engine::Vec3 from = GetTransform().Position();
  const engine::Vec3 to = from + engine::Vec3(0, -1, 0) * 3.0f + engine::Vec3(0, 0, 1) * 5.0f;
  while (t < 1.0f) {
    GetTransform().SetPosition(from + (to - from) * std::clamp(t, 0.0f, 1.0f));
    t += engine::Time::Delta();
    co_await engine::WaitEndOfFrame{};
  }
  GetTransform().SetPosition(to);
}

void Hero::FallOff() {
  if (auto* own = Object().GetComponent<engine::RigidBody>()) own->SetKinematic(false);
  engine::Transform* body = _body.Get();
  if (body == nullptr) return;
  // Posing and animation stop for good, so physics alone moves him.
  if (auto* posing = body->Object().GetComponent<HumanIK>()) posing->SetEnabled(false);
  if (auto* animator = body->Object().GetComponent<engine::Animator>()) animator->SetEnabled(false);
  for (engine::RigidBody* part : BodiesUnder(*body)) {
    const auto* collider = part->Object().GetComponent<engine::Collider>();
    if (collider == nullptr || !collider->Enabled()) continue;
    part->SetKinematic(false);
    part->AddImpulse({0, 0, 3});
    part->AddImpulse({0, 1, 0});
  }
}

void Hero::DescribeFields(engine::ComponentFields<Hero>& fields) {
  fields.Field("_renderer", &Hero::_renderer).Required();
  fields.Field("_body", &Hero::_body).Required();
}
