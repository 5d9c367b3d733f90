#pragma once

#include <array>
#include <string_view>

namespace engine {

// The bones of a humanoid rig, found by these names below the animator's object.
enum class HumanBodyBones {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
};
inline constexpr int kHumanBoneCount = 17;

// The scene object name a rig gives each bone ("Hips", "LeftUpperArm", ...).
inline constexpr std::array<std::string_view, kHumanBoneCount> kHumanBoneNames = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"};

inline constexpr std::string_view HumanBoneName(HumanBodyBones bone) { return kHumanBoneNames[static_cast<int>(bone)]; }

// The ends of the four limbs that IK goals pull: each with a world position and
// rotation and a weight for each.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
// The middle joints that IK hints pull the bend of a limb towards.
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };
inline constexpr int kIkLimbCount = 4;

}  // namespace engine
