#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimationClipContent.h"
#include "engine/content/ComponentFields.h"
#include "engine/scene/LiveSet.h"
#include "engine/scene/SceneObject.h"

namespace engine {

const std::vector<Animator*>& Animator::All() { return LiveSet<Animator>::All(); }

void Animator::DescribeFields(ComponentFields<Animator>& fields) { fields.Field("clips", &Animator::clips_); }

void Animator::Awake() { LiveSet<Animator>::Join(this); }

void Animator::OnDestroy() { LiveSet<Animator>::Leave(this); }

const std::vector<Behaviour*>& Animator::BehavioursOnObject() {
  const auto& components = Object().Components();
  if (components.size() != componentsSeen_) {
    behaviours_.clear();
    for (const auto& component : components)
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours_.push_back(behaviour);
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
  auto found = std::find_if(clips_.begin(), clips_.end(), [&](const AnimationClip& c) { return c.name == trigger; });
  if (found == clips_.end()) return;
  playing_ = &*found;
  time_ = 0.0f;
}

int Animator::TriggerCount(const std::string& trigger) const {
  auto found = triggerCounts_.find(trigger);
  return found == triggerCounts_.end() ? 0 : found->second;
}

void Animator::Evaluate(float dt) {
  if (playing_ == nullptr || !IsActiveAndEnabled()) return;
  time_ += dt;
  Pose(time_);
  if (time_ >= playing_->Duration()) playing_ = nullptr;
}

void Animator::Pose(float time) {
  for (const AnimationClip::Track& track : playing_->tracks) {
    Transform* target = Resolve(track.path);
    if (target == nullptr) continue;
    const Vec3 value = AnimationClip::Sample(track.keys, time);
    switch (track.property) {
      case AnimationClip::Property::Position: target->SetLocalPosition(value); break;
      case AnimationClip::Property::Rotation: target->SetLocalRotation(Euler(value)); break;
      case AnimationClip::Property::Scale: target->SetLocalScale(value); break;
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
