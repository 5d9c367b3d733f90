#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimationClipContent.h"
#include "engine/content/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/scene/LiveSet.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// The first object named name below root, depth first in child order.
Transform* FindBelow(const Transform& root, std::string_view name) {
  for (Transform* child : root.Children()) {
    if (child->Object().Name() == name) return child;
    if (Transform* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

// The animators the animation phase evaluates: awake ones, in creation order.
SleepList<Animator>& AwakeAnimators() {
  static SleepList<Animator> list;
  return list;
}

}  // namespace

const std::vector<Animator*>& Animator::All() { return LiveSet<Animator>::All(); }

void Animator::EvaluateAwake(float dt) {
  // Animators made during the walk (by a clip or an IK pass) wait for the next frame.
  AwakeAnimators().Walk([dt](Animator& animator) { animator.Evaluate(dt); });
}

void Animator::WakeFromSleep() { AwakeAnimators().Wake(*this, evaluateSlot_); }

void Animator::DescribeFields(ComponentFields<Animator>& fields) {
  fields.Field("clips", &Animator::clips_);
  fields.Field("humanoid", &Animator::SetHumanoid);
}

void Animator::Awake() {
  LiveSet<Animator>::Join(this);
  AwakeAnimators().Add(*this, evaluateSlot_);
}

void Animator::OnDestroy() {
  LiveSet<Animator>::Leave(this);
  AwakeAnimators().Remove(*this, evaluateSlot_);
}

const std::vector<Behaviour*>& Animator::IkListenersOnObject() {
  const auto& components = Object().Components();
  if (components.size() != componentsSeen_) {
    behaviours_.clear();
    for (const auto& component : components)
      if (auto* behaviour = component->AsBehaviour(); behaviour != nullptr && behaviour->HearsIk())
        behaviours_.push_back(behaviour);
    componentsSeen_ = components.size();
  }
  return behaviours_;
}

void Animator::AddClip(AnimationClip clip) {
  playing_ = nullptr;  // the vector may move its clips
  clips_.push_back(std::move(clip));
}

void Animator::SetTrigger(const std::string& trigger) {
  ++triggerCounts_[trigger];
  Stir();
  auto found = std::find_if(clips_.begin(), clips_.end(), [&](const AnimationClip& c) { return c.name == trigger; });
  if (found == clips_.end()) return;
  playing_ = &*found;
  time_ = 0.0f;
}

int Animator::TriggerCount(const std::string& trigger) const {
  auto found = triggerCounts_.find(trigger);
  return found == triggerCounts_.end() ? 0 : found->second;
}

// ---- humanoid bones ----

void Animator::SetHumanoid(bool humanoid) {
  humanoid_ = humanoid;
  bound_ = false;
  Stir();
}

void Animator::Rebind() {
  Stir();
  bound_ = false;
  ikMoved_ = false;
  BindIfNeeded();
}

void Animator::BindIfNeeded() {
  if (bound_ || !humanoid_) return;
  bound_ = true;
  for (int i = 0; i < kHumanBoneCount; ++i) bones_[i] = FindBelow(GetTransform(), kHumanBoneNames[i]);
  if (!bones_[static_cast<int>(HumanBodyBones::Head)])
    Log::Warning("animator on '" + Object().Name() + "': humanoid without a \"Head\" bone below it");
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
  BindIfNeeded();
  return humanoid_ ? bones_[static_cast<int>(bone)].Get() : nullptr;
}

// ---- evaluation ----

void Animator::Evaluate(float dt) {
  if (evaluating_ || !IsActiveAndEnabled()) return;
  // No clip, no rig and no IK pass (a blob of a filled hole, long landed): all the
  // evaluation would do is clear the IK weights. A level's end has hundreds of these.
  if (playing_ == nullptr && !humanoid_ && !ikMoved_ && IkListenersOnObject().empty()) {
    ClearIk();
    // Until something is asked of it, every evaluation would be this one, doing nothing.
    AwakeAnimators().Sleep(*this, evaluateSlot_);
    return;
  }
  evaluating_ = true;
  BindIfNeeded();
  RestoreAnimatedPose();
  if (playing_ != nullptr) {
    time_ += std::max(dt, 0.0f);
    Pose(time_);
    if (time_ >= playing_->Duration()) playing_ = nullptr;
  }
  RememberAnimatedPose();
  ClearIk();
  RunIkPass();
  SolveIk();
  evaluating_ = false;
}

void Animator::RestoreAnimatedPose() {
  if (!ikMoved_) return;
  ikMoved_ = false;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    if (Transform* bone = bones_[i].Get()) {
      bone->SetLocalPosition(animatedPose_[i].position);
      bone->SetLocalRotation(animatedPose_[i].rotation);
    }
  }
}

void Animator::RememberAnimatedPose() {
  if (!humanoid_) return;
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (const Transform* bone = bones_[i].Get()) animatedPose_[i] = {bone->LocalPosition(), bone->LocalRotation()};
}

// Goals, hints and the look-at hold for one evaluation: the IK pass sets them again.
void Animator::ClearIk() {
  for (TwoBoneIk::Goal& goal : goals_) {
    goal.positionWeight = 0.0f;
    goal.rotationWeight = 0.0f;
  }
  for (TwoBoneIk::Hint& hint : hints_) hint.weight = 0.0f;
  lookAt_.weight = 0.0f;
}

void Animator::RunIkPass() {
  // The list is found again only by a later call (after this evaluation), and objects
  // are destroyed at the frame's end, so a pass that adds or destroys components is safe.
  const std::vector<Behaviour*>& behaviours = IkListenersOnObject();
  for (std::size_t i = 0; i < behaviours.size(); ++i)
    if (Behaviour* behaviour = behaviours[i]; behaviour != this && behaviour->IsActiveAndEnabled())
      behaviour->OnAnimatorIK(0);
}

void Animator::SolveIk() {
  if (!humanoid_) return;
  const bool any = lookAt_.weight > 0.0f || std::any_of(goals_.begin(), goals_.end(), [](const auto& g) {
                     return g.positionWeight > 0.0f || g.rotationWeight > 0.0f;
                   });
  if (!any) return;
  ikMoved_ = true;
  if (Transform* head = GetBoneTransform(HumanBodyBones::Head); head != nullptr && lookAt_.weight > 0.0f)
    LookAtIk::Solve(GetBoneTransform(HumanBodyBones::Spine), GetBoneTransform(HumanBodyBones::Chest),
                    GetBoneTransform(HumanBodyBones::Neck), *head, lookAtPosition_, lookAt_);
  using B = HumanBodyBones;
  SolveLimb(B::LeftUpperArm, B::LeftLowerArm, B::LeftHand, AvatarIKGoal::LeftHand, AvatarIKHint::LeftElbow);
  SolveLimb(B::RightUpperArm, B::RightLowerArm, B::RightHand, AvatarIKGoal::RightHand, AvatarIKHint::RightElbow);
  SolveLimb(B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, AvatarIKGoal::LeftFoot, AvatarIKHint::LeftKnee);
  SolveLimb(B::RightUpperLeg, B::RightLowerLeg, B::RightFoot, AvatarIKGoal::RightFoot, AvatarIKHint::RightKnee);
}

void Animator::SolveLimb(HumanBodyBones upper, HumanBodyBones middle, HumanBodyBones end, AvatarIKGoal goal,
                         AvatarIKHint hint) {
  const TwoBoneIk::Goal& g = IKGoal(goal);
  if (g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f) return;
  Transform* a = GetBoneTransform(upper);
  Transform* b = GetBoneTransform(middle);
  Transform* c = GetBoneTransform(end);
  if (a == nullptr || b == nullptr || c == nullptr) return;
  TwoBoneIk::Solve(*a, *b, *c, g, IKHint(hint));
}

void Animator::Pose(float time) {
  for (const AnimationClip::Track& track : playing_->tracks) {
    Transform* target = Resolve(track.path);
    if (target == nullptr) continue;
    const Vec3 value = AnimationClip::Sample(track.keys, time);
    switch (track.property) {
      case AnimationClip::Property::Position:
        target->SetLocalPosition(value);
        break;
      case AnimationClip::Property::Rotation:
        target->SetLocalRotation(Euler(value));
        break;
      case AnimationClip::Property::Scale:
        target->SetLocalScale(value);
        break;
    }
  }
}

Transform* Animator::Resolve(const std::string& path) {
  Transform* at = &GetTransform();
  std::size_t start = 0;
  while (at != nullptr && start < path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    at = at->Find(std::string_view(path).substr(start, end - start));
    start = end + 1;
  }
  return at;
}

}  // namespace engine
