// The character's skinned body: made around the rig, fat at shape 0's full weight and
// slim at none, carried by its bones, and deformed again only when something moved.
#include <gtest/gtest.h>

#include "HandBuiltRig.h"
#include "TestWorld.h"
#include "engine/animation/HumanBones.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::Vec3;
using testing_support::TestWorld;

// The body wrapped around the hand-built rig.
struct Figure {
  explicit Figure(TestWorld& world) {
    const hand_built_rig::Rig rig = hand_built_rig::Build(world.GetScene());
    engine::SceneObject& root = *rig.root;
    engine::SceneObject& hips = *rig.hips;
    engine::SceneObject& chest = *rig.chest;
    renderer = &world.Create("Figure", &root).AddComponent<engine::SkinnedMeshRenderer>();
    std::string error;
    auto built = engine::HumanoidFigure::Build(renderer->GetTransform(), hips.GetTransform(), {}, error);
    EXPECT_TRUE(built) << error;
    if (built) renderer->SetSharedMesh(built->mesh, built->bones);
    hipsBone = &hips.GetTransform();
    leftArm = &upperArm(chest);
  }
  static engine::Transform& upperArm(engine::SceneObject& chest) { return *chest.GetTransform().Find("LeftUpperArm"); }
  float Width() { return renderer->CurrentMesh()->Bounds().Size().x; }
  float Depth() { return renderer->CurrentMesh()->Bounds().Size().z; }

  engine::SkinnedMeshRenderer* renderer = nullptr;
  engine::Transform* hipsBone = nullptr;
  engine::Transform* leftArm = nullptr;
};

TEST(SkinnedFigure, FatAtFullWeightSlimAtNone) {
  TestWorld world;
  Figure figure(world);
  ASSERT_EQ(figure.renderer->BlendShapeCount(), 2);
  EXPECT_EQ(figure.renderer->SharedMesh()->blendShapes[0].name, "Fat");
  EXPECT_EQ(figure.renderer->SharedMesh()->blendShapes[1].name, "Chunky");
  const float slimDepth = figure.Depth();
  figure.renderer->SetBlendShapeWeight(0, 100.0f);
  const float fatDepth = figure.Depth();
  EXPECT_GT(fatDepth, slimDepth * 1.6f) << "the belly";
  // Past the shape: fatter still, as the figure may be pushed beyond 100.
  figure.renderer->SetBlendShapeWeight(0, 120.0f);
  EXPECT_GT(figure.Depth(), fatDepth + 0.05f);
}

TEST(SkinnedFigure, TheBodyFollowsItsBonesAndIsRemadeOnlyWhenSomethingMoved) {
  TestWorld world;
  Figure figure(world);
  const auto& rest = *figure.renderer->CurrentMesh();
  const Vec3 restLowest = rest.Bounds().Min();
  const int made = figure.renderer->DeformCount();
  figure.renderer->CurrentMesh();
  EXPECT_EQ(figure.renderer->DeformCount(), made);

  // Raise the left arm straight out to the side: the figure grows to the left.
  const float width = figure.Width();
  figure.leftArm->SetLocalRotation(engine::AngleAxis(-80, {0, 0, 1}));
  EXPECT_GT(figure.Width(), width + 0.6f);
  EXPECT_EQ(figure.renderer->DeformCount(), made + 1);

  // Lift the whole rig: every vertex goes with it.
  figure.leftArm->SetLocalRotation(engine::QuatIdentity());
  figure.hipsBone->SetLocalPosition(figure.hipsBone->LocalPosition() + Vec3(0, 2, 0));
  EXPECT_NEAR(figure.renderer->CurrentMesh()->Bounds().Min().y, restLowest.y + 2.0f, 1e-4f);
}

TEST(SkinnedFigure, NormalsPointOutOfTheBody) {
  TestWorld world;
  Figure figure(world);
  const engine::Mesh& mesh = *figure.renderer->CurrentMesh();
  // The torso's widest ring at the chest: its normals point away from the spine.
  int outward = 0, counted = 0;
  for (std::size_t i = 0; i < mesh.Vertices().size(); ++i) {
    const Vec3 v = mesh.Vertices()[i];
    if (std::abs(v.y - 1.0f) > 0.05f || std::abs(v.x) > 0.3f) continue;
    ++counted;
    outward += glm::dot(mesh.Normals()[i], Vec3(v.x, 0, v.z)) > 0.0f ? 1 : 0;
  }
  ASSERT_GT(counted, 4);
  EXPECT_EQ(outward, counted);
}

TEST(SkinnedFigure, ARigWithoutABoneIsNamed) {
  TestWorld world;
  engine::SceneObject& root = world.Create("Rig");
  world.Create("Hips", &root);
  std::string error;
  EXPECT_FALSE(engine::HumanoidFigure::Build(root.GetTransform(), root.GetTransform(), {}, error));
  EXPECT_NE(error.find("\"Spine\""), std::string::npos) << error;
}

}  // namespace

namespace {

// Every level makes the same character: the same rig in the same pose gets the body
// made before (while it is in use), bone handles of its own; a rig posed otherwise, or
// other proportions, get a body made for them.
TEST(SkinnedFigure, TheSameRigInTheSamePoseSharesOneBody) {
  TestWorld world;
  Figure first(world);
  Figure second(world);
  EXPECT_EQ(second.renderer->SharedMesh(), first.renderer->SharedMesh());
  EXPECT_NE(second.hipsBone, first.hipsBone);

  second.leftArm->SetLocalPosition(Vec3(0.6f, 0.3f, 0.0f));
  std::string error;
  const auto moved = engine::HumanoidFigure::Build(second.renderer->GetTransform(), *second.hipsBone, {}, error);
  ASSERT_TRUE(moved) << error;
  EXPECT_NE(moved->mesh, first.renderer->SharedMesh());
  engine::HumanoidFigure::Proportions thick;
  thick.arm = 0.2f;
  const auto other = engine::HumanoidFigure::Build(first.renderer->GetTransform(), *first.hipsBone, thick, error);
  ASSERT_TRUE(other) << error;
  EXPECT_NE(other->mesh, first.renderer->SharedMesh());
}

}  // namespace
