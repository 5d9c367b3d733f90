/*
 * Connects the character's rig to the marker objects it is posed by. Start caches the animator and
 * the markers; after that the two callbacks work independently from those references. Update reads
 * the head bone back out of the rig to place the hat, while OnAnimatorIK feeds marker positions
 * and rotations into it. A missing animator stops both, and a missing marker costs only the step
 * that uses it.
 */
#include "rules/machine/HumanIK.h"

#include "engine/animation/Animator.h"
#include "engine/content/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::Transform;

// The name is tried on a whole level before the search descends, so a direct child wins over an
// earlier sibling's descendant: with children A (holding FootL) and FootL, the second is returned.
// The root itself is not tested, and null means no match.
Transform* HumanIK::FindInChildren(const Transform& root, std::string_view name) {
  if (Transform* direct = root.Find(name)) return direct;
  for (Transform* child : root.Children())
    if (Transform* found = FindInChildren(*child, name)) return found;
  return nullptr;
}

void HumanIK::Start() {
  // Taken before the early returns, so the hat still follows the head when there are no markers.
  animator = Object().GetComponent<engine::Animator>();
  Transform* parent = GetTransform().Parent();
  if (parent == nullptr) return;
  Transform* controllers = parent->Find("Controllers");
  if (controllers == nullptr) return;
  // From here on each lookup replaces the reference bound through the fields, with null if the
  // name is missing; without Controllers the bound ones stay.
  LH = controllers->Find("LH");
  RH = controllers->Find("RH");
  ikElbowL = controllers->Find("ElbowL");
  ikElbowR = controllers->Find("ElbowR");
  // The feet may sit at any depth under Controllers.
  ikFootL = FindInChildren(*controllers, "FootL");
  ikFootR = FindInChildren(*controllers, "FootR");
  ikKneeL = controllers->Find("KneeL");
  ikKneeR = controllers->Find("KneeR");
  lookObj = controllers->Find("Look");
}

void HumanIK::Update() {
  engine::Animator* rig = animator.Get();
  if (rig == nullptr) return;
  // A step of zero time, taken before the head bone is read so that the hat is placed from the
  // pose evaluated here.
  rig->Evaluate(0.0f);
  Transform* head = rig->GetBoneTransform(engine::HumanBodyBones::Head);
  if (head == nullptr) {
    // The rig must have a head; without one the hat has nowhere to go.
    if (!warnedNoHead_) engine::Log::Warning("HumanIK on '" + Object().Name() + "': the animator has no head bone");
    // Nothing clears this, so the warning comes once per component and not every frame.
    warnedNoHead_ = true;
    return;
  }
  Transform* hat = Hat.Get();
  if (hat == nullptr) return;
  // Both turns are applied in the head's own frame, the rightmost first. The hat's +z, for
  // example, is unmoved by the turn about z and then tipped onto the head's +y.
  hat->SetRotation(head->Rotation() * engine::AngleAxis(90.0f, {-1, 0, 0}) * engine::AngleAxis(-45.0f, {0, 0, 1}));
  hat->SetPosition(head->Position());
}

void HumanIK::OnAnimatorIK(int /*layer*/) {
  engine::Animator* rig = animator.Get();
  if (rig == nullptr) return;
  if (!ikActive) {
    rig->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.0f);
    rig->SetIKRotationWeight(AvatarIKGoal::RightHand, 0.0f);
    rig->SetLookAtWeight(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
    rig->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 0.0f);
    rig->SetIKPositionWeight(AvatarIKGoal::RightFoot, 0.0f);
    rig->SetIKRotationWeight(AvatarIKGoal::LeftFoot, 0.0f);
    rig->SetIKRotationWeight(AvatarIKGoal::RightFoot, 0.0f);
    // Going on would raise the weights again in the same pass.
    return;
  }
  if (const Transform* look = lookObj.Get()) {
    rig->SetLookAtWeight(0.5f, 0.5f, 1.0f, 0.0f, 0.5f);
    rig->SetLookAtPosition(look->Position());
  }
  const Transform* rightHand = RH.Get();
  const Transform* leftHand = LH.Get();
  // Limbs are driven in pairs: if either marker is missing, neither side gets a goal.
  if (rightHand != nullptr && leftHand != nullptr) {
    rig->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    rig->SetIKRotationWeight(AvatarIKGoal::RightHand, 1.0f);
    rig->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    rig->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
    rig->SetIKPosition(AvatarIKGoal::LeftHand, leftHand->Position());
    rig->SetIKPosition(AvatarIKGoal::RightHand, rightHand->Position());
    rig->SetIKRotation(AvatarIKGoal::RightHand, rightHand->Rotation());
    rig->SetIKRotation(AvatarIKGoal::LeftHand, leftHand->Rotation());
  }
  const Transform* leftFoot = ikFootL.Get();
  const Transform* rightFoot = ikFootR.Get();
  if (leftFoot != nullptr && rightFoot != nullptr) {
    rig->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1.0f);
    rig->SetIKPositionWeight(AvatarIKGoal::RightFoot, 1.0f);
    rig->SetIKRotationWeight(AvatarIKGoal::LeftFoot, 1.0f);
    rig->SetIKRotationWeight(AvatarIKGoal::RightFoot, 1.0f);
    rig->SetIKPosition(AvatarIKGoal::LeftFoot, leftFoot->Position());
    rig->SetIKPosition(AvatarIKGoal::RightFoot, rightFoot->Position());
    rig->SetIKRotation(AvatarIKGoal::LeftFoot, leftFoot->Rotation());
    rig->SetIKRotation(AvatarIKGoal::RightFoot, rightFoot->Rotation());
  }
  const Transform* leftKnee = ikKneeL.Get();
  const Transform* rightKnee = ikKneeR.Get();
  // A goal fixes only the end of a limb; the hint chooses which way the joint between bends, so it
  // needs a position but no rotation.
  if (leftKnee != nullptr && rightKnee != nullptr) {
    rig->SetIKHintPositionWeight(AvatarIKHint::LeftKnee, 1.0f);
    rig->SetIKHintPosition(AvatarIKHint::LeftKnee, leftKnee->Position());
    rig->SetIKHintPositionWeight(AvatarIKHint::RightKnee, 1.0f);
    rig->SetIKHintPosition(AvatarIKHint::RightKnee, rightKnee->Position());
  }
  const Transform* leftElbow = ikElbowL.Get();
  const Transform* rightElbow = ikElbowR.Get();
  if (leftElbow != nullptr && rightElbow != nullptr) {
    rig->SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 1.0f);
    rig->SetIKHintPosition(AvatarIKHint::LeftElbow, leftElbow->Position());
    rig->SetIKHintPositionWeight(AvatarIKHint::RightElbow, 1.0f);
    rig->SetIKHintPosition(AvatarIKHint::RightElbow, rightElbow->Position());
  }
}

// Start does not look up the hat, so it has to be bound here or by other code; without it Update
// leaves after the head check.
void HumanIK::DescribeFields(engine::ComponentFields<HumanIK>& fields) {
  fields.Field("ikActive", &HumanIK::ikActive);
  fields.Field("Hat", &HumanIK::Hat);
  fields.Field("lookObj", &HumanIK::lookObj);
  fields.Field("ikFootL", &HumanIK::ikFootL);
  fields.Field("ikFootR", &HumanIK::ikFootR);
  fields.Field("ikKneeL", &HumanIK::ikKneeL);
  fields.Field("ikKneeR", &HumanIK::ikKneeR);
  fields.Field("ikElbowL", &HumanIK::ikElbowL);
  fields.Field("ikElbowR", &HumanIK::ikElbowR);
  fields.Field("RH", &HumanIK::RH);
  fields.Field("LH", &HumanIK::LH);
}
