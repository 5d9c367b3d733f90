#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class ComponentFields;
class Transform;

// Plays keyframe clips on the transforms under its object when a named trigger fires.
// A trigger without a clip of that name is still counted (a template may leave an
// animation out). The clip runs in the frame loop's animation phase; a disabled
// animator evaluates nothing and holds the pose it had.
class Animator final : public Behaviour {
 public:
  void AddClip(AnimationClip clip);
  const std::vector<AnimationClip>& Clips() const { return clips_; }

  // Starts the clip named trigger from its beginning.
  void SetTrigger(const std::string& trigger);
  int TriggerCount(const std::string& trigger) const;
  bool IsPlaying() const { return playing_ != nullptr; }

  // The animation phase: advances the running clip by dt and poses the targets.
  void Evaluate(float dt);

  void Awake() override;
  void OnDestroy() override;

  // Every live animator, in creation order (the animation system walks it).
  static const std::vector<Animator*>& All();
  // The behaviours on this animator's object, for the IK pass: found again only when
  // the object's components change, not with a cast per component every frame.
  const std::vector<Behaviour*>& BehavioursOnObject();

  // Content: "clips", see AnimationClipContent.h.
  static void DescribeFields(ComponentFields<Animator>& fields);

 private:
  void Pose(float time);
  Transform* Resolve(const std::string& path);

  std::vector<AnimationClip> clips_;
  std::map<std::string, int> triggerCounts_;
  const AnimationClip* playing_ = nullptr;
  std::vector<Behaviour*> behaviours_;
  std::size_t componentsSeen_ = 0;
  float time_ = 0.0f;
};

}  // namespace engine
