/*
 * Checks that a UV offset component reaches its renderer through a material property block and
 * leaves the shared mesh and other renderers alone. The fixture makes two renderers on one mesh,
 * and the tests attach offset components, step the world and read the overrides back. Nothing is
 * written until a frame has run.
 */
#include <gtest/gtest.h>

#include <optional>

#include "TestWorld.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "rules/camera/UVOffset.h"

namespace {

using engine::Vec4;

// The value a renderer's overrides give `name`, or none.
std::optional<Vec4> Property(const engine::MeshRenderer* renderer, const char* name) {
  engine::MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  Vec4 value;
  // An absent property gives an empty optional, which never equals a Vec4, so the comparisons
  // below fail on a missing value as well as a wrong one.
  if (!block.GetVector(name, value)) return std::nullopt;
  return value;
}

class UVOffsetTest : public ::testing::Test {
 protected:
  // Two renderers sharing one mesh, as copies of one template do.
  UVOffsetTest() {
    auto mesh = std::make_shared<const engine::Mesh>(engine::MeshPrimitives::Box(engine::Vec3(1.0f)));
    for (engine::MeshRenderer** renderer : {&left, &right}) {
      *renderer = &world.CreateWith<engine::MeshRenderer>("Block");
      (*renderer)->SetMesh(mesh);
    }
  }
  UVOffset& OffsetOn(engine::MeshRenderer* renderer, engine::Vec2 offset) {
    UVOffset& uv = world.CreateWith<UVOffset>("Offset");
    uv._renderer = renderer;
    uv.Offset = offset;
    return uv;
  }

  testing_support::TestWorld world;
  engine::MeshRenderer* left = nullptr;
  engine::MeshRenderer* right = nullptr;
};

TEST_F(UVOffsetTest, WritesBothLayoutsIntoItsRendererOnly) {
  OffsetOn(left, {0.25f, 0.5f});
  OffsetOn(right, {0.75f, 0.0f});
  world.Step();
  // The first layout keeps the offset in z and w with x and y at zero; the second keeps it in x
  // and y.
  EXPECT_EQ(Property(left, "_BaseMap_ST"), Vec4(0, 0, 0.25f, 0.5f));
  EXPECT_EQ(Property(left, "UVOffset"), Vec4(0.25f, 0.5f, 0, 0));
  EXPECT_EQ(Property(right, "_BaseMap_ST"), Vec4(0, 0, 0.75f, 0));
  EXPECT_EQ(left->GetMesh(), right->GetMesh()) << "the renderers still share what they shared";
}

TEST_F(UVOffsetTest, OneBlockMadeOnceFollowsTheOffset) {
  UVOffset& uv = OffsetOn(left, {0.25f, 0.5f});
  EXPECT_FALSE(uv.PropertyBlock().has_value()) << "nothing before the first frame";
  world.Step();
  // The address is kept to show that later frames refill this same block instead of making
  // another.
  const engine::MaterialPropertyBlock* block = &*uv.PropertyBlock();
  uv.Offset = {0.125f, 1.0f};
  world.Step(3);
  EXPECT_EQ(&*uv.PropertyBlock(), block);
  EXPECT_EQ(Property(left, "_BaseMap_ST"), Vec4(0, 0, 0.125f, 1.0f));
  EXPECT_EQ(Property(left, "UVOffset"), Vec4(0.125f, 1.0f, 0, 0));
}

TEST_F(UVOffsetTest, ARendererGoneIsLeftAlone) {
  UVOffset& uv = OffsetOn(left, {0.5f, 0.5f});
  // The renderer goes before the first frame, so the block is made with no renderer left to
  // receive it.
  world.GetScene().Destroy(left->Object());
  world.Step(2);
  EXPECT_TRUE(uv.PropertyBlock().has_value());
  EXPECT_FALSE(right->HasPropertyBlock());
}

}  // namespace
