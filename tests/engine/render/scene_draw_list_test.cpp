#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/content/Json.h"
#include "engine/render/MeshDescription.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RendererGrid.h"
#include "engine/render/SceneDrawList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Json;
using engine::Mesh;
using engine::MeshRenderer;
using engine::SceneDrawList;
using engine::Vec3;

// A camera at the origin looking down +z, seeing to 50 m.
engine::Frustum AheadView() {
  const engine::Mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 50.0f);
  return engine::Frustum(projection * glm::lookAtLH(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0)));
}

class SceneDrawListTest : public ::testing::Test {
 protected:
  MeshRenderer& Box(const std::string& name, Vec3 position, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object = world.Create(name, parent);
    object.GetTransform().SetLocalPosition(position);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(box);
    return renderer;
  }
  std::size_t Seen() {
    list.Build(world.GetScene(), view);
    return list.InstanceCount();
  }

  testing_support::TestWorld world;
  std::shared_ptr<const Mesh> box = std::make_shared<Mesh>(engine::MeshPrimitives::Box(Vec3(1)));
  engine::Frustum view = AheadView();
  SceneDrawList list;
};

// The walk looks only in the cells near the view: whatever moves must be found where
// it went, also when only an ancestor moved, and its own mesh change must be seen.
TEST_F(SceneDrawListTest, FindsRenderersWhereverTheyOrTheirParentsMoved) {
  MeshRenderer& near = Box("near", Vec3(0, 0, 10));
  MeshRenderer& far = Box("far", Vec3(0, 0, 400));
  engine::SceneObject& carrier = world.Create("carrier");
  carrier.GetTransform().SetLocalPosition(Vec3(300, 0, 300));
  Box("carried", Vec3(0, 0, 0), &carrier);
  EXPECT_EQ(Seen(), 1u);

  far.GetTransform().SetLocalPosition(Vec3(2, 0, 20));
  EXPECT_EQ(Seen(), 2u);
  carrier.GetTransform().SetLocalPosition(Vec3(-2, 0, 30));
  EXPECT_EQ(Seen(), 3u);
  near.GetTransform().SetLocalPosition(Vec3(0, 0, -30));  // behind the camera
  EXPECT_EQ(Seen(), 2u);
  // A mesh as wide as the whole view, centred far off to the side, reaches into it.
  far.GetTransform().SetLocalPosition(Vec3(-500, 0, 20));
  far.SetMesh(std::make_shared<Mesh>(engine::MeshPrimitives::Box(Vec3(1100, 1, 1))));
  EXPECT_EQ(Seen(), 2u);
}

// Nothing draws a headless game, so nothing settles the grid's list of moves: each
// renderer must be listed once however often it moves and is read, or every move of
// every frame stays in memory (a long run of trials grew by a third of a MB a level),
// and settling it costs how often things moved rather than what moved.
TEST_F(SceneDrawListTest, MovesUndrawnForThousandsOfFramesAreNotHoarded) {
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 10; ++i) boxes.push_back(&Box("box" + std::to_string(i), Vec3(0, 0, 10)));
  for (int frame = 0; frame < 2000; ++frame) {
    for (MeshRenderer* moving : boxes) {
      // Across cells and back, read between the moves as physics and the rules do.
      moving->GetTransform().SetLocalPosition(Vec3(0, 0, 10 + (frame % 7) * 9.0f));
      (void)moving->GetTransform().LocalToWorld();
      moving->GetTransform().SetLocalPosition(Vec3(frame % 3, 0, 10 + frame * 0.01f));
      (void)moving->GetTransform().LocalToWorld();
    }
    world.Step();
  }
  EXPECT_LE(engine::RendererGrid::Instance().Backlog(), boxes.size()) << "40,000 moves, 10 renderers";
  // Each is found where it last went, and only there.
  EXPECT_EQ(Seen(), 10u);
  for (MeshRenderer* moving : boxes) moving->GetTransform().SetLocalPosition(Vec3(0, 0, -30));  // behind
  EXPECT_EQ(Seen(), 0u);
}

// A renderer listed as moved and then destroyed leaves its place in the grid to the
// next one made, which is drawn once, where it stands.
TEST_F(SceneDrawListTest, ARendererMadeInTheSlotOfOneThatMovedAndWentIsDrawnOnce) {
  MeshRenderer& gone = Box("gone", Vec3(0, 0, 10));
  EXPECT_EQ(Seen(), 1u);
  gone.GetTransform().SetLocalPosition(Vec3(0, 0, 20));
  world.GetScene().Destroy(gone.Object());
  world.Step();
  Box("made", Vec3(1, 0, 12));
  EXPECT_EQ(Seen(), 1u);
  EXPECT_EQ(Seen(), 1u);
}

TEST_F(SceneDrawListTest, HiddenDestroyedAndOtherLooksAreKeptApart) {
  MeshRenderer& a = Box("a", Vec3(0, 0, 10));
  MeshRenderer& b = Box("b", Vec3(1, 0, 12));
  Box("c", Vec3(-1, 0, 14));
  EXPECT_EQ(Seen(), 3u);
  std::size_t batches = 0;
  for (const auto& batch : list.Batches()) batches += batch.instances.empty() ? 0 : 1;
  EXPECT_EQ(batches, 1u) << "one mesh, one material: one batch";

  a.SetEnabled(false);
  b.Object().SetActive(false);
  EXPECT_EQ(Seen(), 1u);
  a.SetEnabled(true);
  b.Object().SetActive(true);
  auto lamp = std::make_shared<engine::Material>();
  lamp->unlit = true;
  b.SetSharedMaterial(lamp);
  EXPECT_EQ(Seen(), 3u);
  batches = 0;
  for (const auto& batch : list.Batches()) batches += batch.instances.empty() ? 0 : 1;
  EXPECT_EQ(batches, 2u);

  world.GetScene().Destroy(a.Object());
  world.Step();
  EXPECT_EQ(Seen(), 2u);
}

// Cells keep their draws built between frames: every change of a renderer in one must
// still show in the next frame's list, without a cell being built again for a move, a
// colour or a texture offset, and at once for an object switched off or destroyed (its
// deletion waits for the frame's end, its drawing must not).
TEST_F(SceneDrawListTest, KeptCellDrawsFollowEveryChangeOfTheirRenderers) {
  engine::SceneObject& carrier = world.Create("carrier");
  MeshRenderer& a = Box("a", Vec3(0, 0, 10), &carrier);
  MeshRenderer& b = Box("b", Vec3(1, 0, 11));
  MeshRenderer& c = Box("c", Vec3(-1, 0, 12));
  auto instanceAt = [&](float z) -> const engine::MeshInstance* {
    for (const auto& batch : list.Batches())
      for (const engine::MeshInstance& instance : batch.instances)
        if (std::abs(instance.model[3].z - z) < 1e-4f) return &instance;
    return nullptr;
  };
  ASSERT_EQ(Seen(), 3u);
  const std::uint64_t built = engine::RendererGrid::Instance().CellsBuilt();
  EXPECT_EQ(Seen(), 3u);
  EXPECT_EQ(engine::RendererGrid::Instance().CellsBuilt(), built) << "a still view builds no cell again";

  b.GetTransform().SetLocalPosition(Vec3(1, 0, 11.5f));
  b.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  engine::MaterialPropertyBlock scroll;
  scroll.SetVector("UVOffset", {0.25f, 0.5f, 0.0f, 0.0f});
  c.SetPropertyBlock(scroll);
  EXPECT_EQ(Seen(), 3u);
  EXPECT_EQ(engine::RendererGrid::Instance().CellsBuilt(), built) << "moves and new colours are written in place";
  ASSERT_NE(instanceAt(11.5f), nullptr);
  EXPECT_FLOAT_EQ(instanceAt(11.5f)->color.z, 0.6f);
  ASSERT_NE(instanceAt(12.0f), nullptr);
  EXPECT_FLOAT_EQ(instanceAt(12.0f)->textureST.z, 0.25f);
  EXPECT_FLOAT_EQ(instanceAt(12.0f)->textureST.w, 0.5f);

  carrier.SetActive(false);
  EXPECT_EQ(Seen(), 2u) << "switched off through its parent";
  carrier.SetActive(true);
  EXPECT_EQ(Seen(), 3u);
  EXPECT_NE(instanceAt(10.0f), nullptr);
  c.SetCastsShadows(false);
  list.Build(world.GetScene(), view, &view);
  EXPECT_EQ(list.InstanceCount(), 3u);
  EXPECT_EQ(list.ShadowInstanceCount(), 2u);

  world.GetScene().Destroy(a.Object());
  EXPECT_EQ(Seen(), 2u) << "being destroyed: no longer drawn, before the frame's end deletes it";
  EXPECT_EQ(instanceAt(10.0f), nullptr);
  world.Step();
  EXPECT_EQ(Seen(), 2u);
}

// A cell long out of view lets go of its kept draws and builds them again on its return.
TEST_F(SceneDrawListTest, CellsLongOutOfViewAreBuiltAgainOnTheirReturn) {
  MeshRenderer& lone = Box("lone", Vec3(0, 0, 10));
  // Enough renderers elsewhere that the walk looks cells up by where the view reaches
  // (a grid of a few renderers is walked whole).
  for (int i = 0; i < 200; ++i) Box("elsewhere", Vec3(5000, 0, 0));
  ASSERT_EQ(Seen(), 1u);
  const engine::Frustum away(glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 50.0f) *
                             glm::lookAtLH(Vec3(0), Vec3(0, 0, -1), Vec3(0, 1, 0)));
  for (std::uint64_t frame = 0; frame <= 2 * engine::RendererGrid::kIdleFramesKept; ++frame)
    list.Build(world.GetScene(), away);
  EXPECT_EQ(list.InstanceCount(), 0u);
  lone.SetColor({0.5f, 0.5f, 0.5f, 1.0f});  // changed while nothing of its cell is kept
  const std::uint64_t built = engine::RendererGrid::Instance().CellsBuilt();
  EXPECT_EQ(Seen(), 1u);
  EXPECT_GT(engine::RendererGrid::Instance().CellsBuilt(), built);
  for (const auto& batch : list.Batches())
    for (const engine::MeshInstance& instance : batch.instances) EXPECT_FLOAT_EQ(instance.color.x, 0.5f);
}

// The shadow map's list comes from the same walk: only lit renderers that cast shadows.
TEST_F(SceneDrawListTest, ShadowListHoldsOnlyLitCasters) {
  Box("caster", Vec3(0, 0, 10));
  Box("decal", Vec3(0, 0, 11)).SetCastsShadows(false);
  auto glow = std::make_shared<engine::Material>();
  glow->unlit = true;
  Box("glow", Vec3(0, 0, 12)).SetSharedMaterial(glow);
  list.Build(world.GetScene(), view, &view);
  EXPECT_EQ(list.InstanceCount(), 3u);
  EXPECT_EQ(list.ShadowInstanceCount(), 1u);
}

// Content naming one shape with the same sizes, however written, gets one mesh, so
// copies spread over templates batch together; other sizes get their own.
TEST(SharedContentMeshes, SameDescriptionSameMesh) {
  auto read = [](const char* text) {
    std::shared_ptr<const Mesh> mesh;
    std::string error;
    EXPECT_TRUE(engine::ContentValue<std::shared_ptr<const Mesh>>::Read(Json::parse(text), mesh, error)) << error;
    return mesh;
  };
  const auto wheel = read(R"({"shape": "cylinder", "radius": 0.3, "height": 0.2})");
  EXPECT_EQ(wheel, read(R"({"height": 0.2, "shape": "cylinder", "radius": 0.3, "segments": 24})"));
  EXPECT_NE(wheel, read(R"({"shape": "cylinder", "radius": 0.3, "height": 0.25})"));
  EXPECT_NE(wheel, read(R"({"shape": "cylinder", "radius": 0.3, "height": 0.2, "offset": [0, 1, 0]})"));
  EXPECT_NE(wheel, read(R"({"shape": "cone", "radius": 0.3, "height": 0.2})"));
}

}  // namespace
