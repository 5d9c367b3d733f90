#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace engine {
class Animator;
template <class T>
class ComponentFields;
}  // namespace engine

// Poses the character on the machine: pins his hands, feet, knees and elbows to
// markers placed beside his body, turns his head towards a look-at marker and keeps
// his hat on his head. It sits on the rigged body (with the humanoid animator) and
// finds the markers by name under its sibling "Controllers"; solving the limbs is the
// animator's work, this only hands it goals, hints and weights on every IK pass.
class HumanIK final : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animator;
  bool ikActive = false;
  engine::Ref<engine::Transform> Hat;
  engine::Ref<engine::Transform> lookObj;
  engine::Ref<engine::Transform> ikFootL;
  engine::Ref<engine::Transform> ikFootR;
  engine::Ref<engine::Transform> ikKneeL;
  engine::Ref<engine::Transform> ikKneeR;
  engine::Ref<engine::Transform> ikElbowL;
  engine::Ref<engine::Transform> ikElbowR;
  engine::Ref<engine::Transform> RH;
  engine::Ref<engine::Transform> LH;

  // The first object named name below root: root's direct children first, then each
  // child's subtree in turn, searched the same way.
  static engine::Transform* FindInChildren(const engine::Transform& root, std::string_view name);

  void Start() override;
  void Update() override;
  void OnAnimatorIK(int layer) override;

  static void DescribeFields(engine::ComponentFields<HumanIK>& fields);

 private:
  bool warnedNoHead_ = false;
};
