#pragma once

// The shipped character's rig in its rest pose, built bone by bone in code (no
// content): what the skinning tests and benchmarks wrap a body around.
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace hand_built_rig {

struct Rig {
  engine::SceneObject* root = nullptr;  // "Hero", the rig's parent
  engine::SceneObject* hips = nullptr;  // the root bone
  engine::SceneObject* chest = nullptr;
};

// Each bone's parent and its position there, as the shipped rig has them.
inline Rig Build(engine::Scene& scene) {
  engine::SceneObject& root = scene.CreateObject("Hero");
  auto bone = [&](const std::string& name, engine::SceneObject& parent, engine::Vec3 at) -> engine::SceneObject& {
    engine::SceneObject& b = scene.CreateObject(name, &parent.GetTransform());
    b.GetTransform().SetLocalPosition(at);
    return b;
  };
  engine::SceneObject& hips = bone("Hips", root, {0, 0.3f, 0});
  engine::SceneObject& chest = bone("Chest", bone("Spine", hips, {0, 0.35f, 0}), {0, 0.4f, 0});
  bone("Head", bone("Neck", chest, {0, 0.5f, 0}), {0, 0.2f, 0});
  for (const float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0 ? "Left" : "Right";
    engine::SceneObject& upperArm = bone(s + "UpperArm", chest, {0.52f * side, 0.38f, 0});
    bone(s + "Hand", bone(s + "LowerArm", upperArm, {0.08f * side, -0.55f, 0}), {0.04f * side, -0.52f, 0});
    engine::SceneObject& upperLeg = bone(s + "UpperLeg", hips, {0.26f * side, -0.08f, 0});
    bone(s + "Foot", bone(s + "LowerLeg", upperLeg, {0, -0.58f, 0}), {0, -0.56f, 0});
  }
  return {&root, &hips, &chest};
}

}  // namespace hand_built_rig
