#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/HumanBones.h"
#include "engine/animation/LookAtIk.h"
#include "engine/animation/TwoBoneIk.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class ComponentFields;
class Transform;

// Plays keyframe clips on the transforms under its object when a named trigger fires.
// A trigger without a clip of that name is still counted (a template may leave an
// animation out). A disabled animator evaluates nothing and holds the pose it had.
//
// One evaluation: the running clip advances by the time step and poses its targets;
// then the behaviours on this object get their IK pass (OnAnimatorIK, layer 0), which
// sets goals, hints and the look-at for this evaluation only; then, on a humanoid, IK
// solves them: the look-at turns the spine, neck and head, and two-bone IK pulls the
// hands and feet to their goals, bending the elbows and knees towards their hints.
// Each evaluation starts again from the animated pose, so IK never piles up.
//
// The frame loop evaluates every animator once in its animation phase; code may also
// evaluate one at once (Evaluate(0) brings the bones up to date).
class Animator final : public Behaviour {
 public:
  void AddClip(AnimationClip clip);
  const std::vector<AnimationClip>& Clips() const { return clips_; }

  // Starts the clip named trigger from its beginning.
  void SetTrigger(const std::string& trigger);
  int TriggerCount(const std::string& trigger) const;
  bool IsPlaying() const { return playing_ != nullptr; }

  // Advances the running clip by dt, runs the IK pass and solves it. Ignored while
  // disabled, and inside an evaluation of this animator (from its own IK pass).
  void Evaluate(float dt);

  // A humanoid finds its bones by name (kHumanBoneNames) below its object.
  bool IsHuman() const { return humanoid_; }
  void SetHumanoid(bool humanoid);
  // The bone's transform, or nullptr when the rig has none (or this is no humanoid).
  Transform* GetBoneTransform(HumanBodyBones bone);
  // Finds the bones again (after the rig's hierarchy changed).
  void Rebind();

  // The IK pass's setters. Weights are clamped to 0..1 when solved.
  void SetIKPosition(AvatarIKGoal goal, Vec3 position) {
    Goal(goal).position = position;
    Stir();
  }
  void SetIKRotation(AvatarIKGoal goal, Quat rotation) {
    Goal(goal).rotation = rotation;
    Stir();
  }
  void SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).positionWeight = weight;
    Stir();
  }
  void SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).rotationWeight = weight;
    Stir();
  }
  void SetIKHintPosition(AvatarIKHint hint, Vec3 position) {
    Hint(hint).position = position;
    Stir();
  }
  void SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    Hint(hint).weight = weight;
    Stir();
  }
  void SetLookAtPosition(Vec3 position) {
    lookAtPosition_ = position;
    Stir();
  }
  void SetLookAtWeight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f, float clamp = 0.5f) {
    lookAt_ = {weight, body, head, eyes, clamp};
    Stir();
  }
  const TwoBoneIk::Goal& IKGoal(AvatarIKGoal goal) const { return goals_[static_cast<int>(goal)]; }
  const TwoBoneIk::Hint& IKHint(AvatarIKHint hint) const { return hints_[static_cast<int>(hint)]; }
  const LookAtIk::Weights& LookAtWeights() const { return lookAt_; }
  Vec3 LookAtPosition() const { return lookAtPosition_; }

  void Awake() override;
  void OnDestroy() override;
  void OnIkListenerAdded() override { Stir(); }

  // Every live animator, in creation order.
  static const std::vector<Animator*>& All();
  // Evaluates every awake animator, in creation order (the frame's animation phase).
  // One with nothing to do (no clip running, no rig, no IK pass, its IK cleared: a blob
  // of a filled hole, long landed; a level's end has hundreds) sleeps until a trigger,
  // a rig, an IK setter or an IK pass added to its object wakes it; evaluating it would
  // change nothing meanwhile.
  static void EvaluateAwake(float dt);
  // Asleep in the animation phase (see EvaluateAwake).
  bool IsSleeping() const { return evaluateSlot_.state == SleepSlot::State::sleeping; }
  // The behaviours on this animator's object that have an IK pass of their own
  // (Behaviour::HearsIk), in their order: found again only when the object's components
  // change, not with a cast per component every frame.
  const std::vector<Behaviour*>& IkListenersOnObject();

  // Content: "clips", see AnimationClipContent.h; "humanoid": true for a rigged body.
  static void DescribeFields(ComponentFields<Animator>& fields);

 private:
  struct BonePose {
    Vec3 position{0.0f};
    Quat rotation = QuatIdentity();
  };

  void Stir() {
    if (evaluateSlot_.state == SleepSlot::State::sleeping) WakeFromSleep();
  }
  void WakeFromSleep();
  TwoBoneIk::Goal& Goal(AvatarIKGoal goal) { return goals_[static_cast<int>(goal)]; }
  TwoBoneIk::Hint& Hint(AvatarIKHint hint) { return hints_[static_cast<int>(hint)]; }
  void Pose(float time);
  Transform* Resolve(const std::string& path);
  void BindIfNeeded();
  void RestoreAnimatedPose();
  void RememberAnimatedPose();
  void ClearIk();
  void RunIkPass();
  void SolveIk();
  void SolveLimb(HumanBodyBones upper, HumanBodyBones middle, HumanBodyBones end, AvatarIKGoal goal, AvatarIKHint hint);

  SleepSlot evaluateSlot_;  // its place among the awake animators
  std::vector<AnimationClip> clips_;
  std::map<std::string, int> triggerCounts_;
  const AnimationClip* playing_ = nullptr;
  std::vector<Behaviour*> behaviours_;
  std::size_t componentsSeen_ = 0;
  float time_ = 0.0f;
  bool evaluating_ = false;

  bool humanoid_ = false;
  bool bound_ = false;
  std::array<Ref<Transform>, kHumanBoneCount> bones_;
  // The pose the clip (or the rig) gave the bones before IK last moved them.
  std::array<BonePose, kHumanBoneCount> animatedPose_;
  bool ikMoved_ = false;

  std::array<TwoBoneIk::Goal, kIkLimbCount> goals_;
  std::array<TwoBoneIk::Hint, kIkLimbCount> hints_;
  LookAtIk::Weights lookAt_;
  Vec3 lookAtPosition_{0.0f};
};

}  // namespace engine
