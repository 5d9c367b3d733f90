#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/render/MergedLooks.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::MeshRenderer;
using engine::Vec3;

engine::MeshRenderer* RendererOf(engine::SceneObject& root, const char* name) {
  engine::Transform* found = root.GetTransform().Find(name);
  return found != nullptr ? found->Object().GetComponent<MeshRenderer>() : nullptr;
}

// A burger-like template: parts that never move apart become one mesh on their parent,
// each part's colour kept per vertex; the parts stay (found by name, bounds intact) but
// no longer draw. A see-through part, one with children and the lone one are left alone.
TEST(MergedLooks, PlainLeafPartsBecomeOneMeshOnTheirParent) {
  engine::ComponentRegistry registry;
  registry.Register<MeshRenderer>("MeshRenderer");
  engine::ContentLibrary library(registry);
  library.AddTemplateFile("t/food.json", R"({ "children": [
    { "name": "Bun", "position": [0, 1, 0], "components": { "MeshRenderer": { "mesh": { "shape": "box" }, "color": "#ff0000" } } },
    { "name": "Patty", "scale": [2, 1, 2], "components": { "MeshRenderer": { "mesh": { "shape": "box" }, "color": "#0000ff" } } },
    { "name": "Glass", "components": { "MeshRenderer": { "mesh": { "shape": "box" }, "color": "#ffffff80" } } },
    { "name": "Stand", "components": { "MeshRenderer": { "mesh": { "shape": "box" } } },
      "children": [ { "name": "Foot", "components": { "MeshRenderer": { "mesh": { "shape": "sphere" } } } } ] } ] })");
  ASSERT_TRUE(library.Build());
  testing_support::TestWorld world;
  engine::SceneObject& food = library.FindTemplate("food")->Instantiate(world.GetScene());

  const MeshRenderer* merged = food.GetComponent<MeshRenderer>();
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(merged->Enabled());
  const engine::Mesh& mesh = *merged->GetMesh();
  ASSERT_EQ(mesh.Colors().size(), mesh.Vertices().size());
  EXPECT_EQ(mesh.Vertices().size(), 2 * RendererOf(food, "Bun")->GetMesh()->Vertices().size());
  // The bun's red on top, the patty's blue at the wide bottom: both in the parent's space.
  EXPECT_NEAR(mesh.Bounds().Max().y, 1.5f, 1e-5f);
  EXPECT_NEAR(mesh.Bounds().Max().x, 1.0f, 1e-5f);
  EXPECT_EQ(mesh.Colors().front(), engine::Vec4(1, 0, 0, 1));
  EXPECT_EQ(mesh.Colors().back(), engine::Vec4(0, 0, 1, 1));

  for (const char* part : {"Bun", "Patty"}) {
    ASSERT_NE(RendererOf(food, part), nullptr) << part;
    EXPECT_FALSE(RendererOf(food, part)->Enabled()) << part;
  }
  for (const char* kept : {"Glass", "Stand"}) EXPECT_TRUE(RendererOf(food, kept)->Enabled()) << kept;
  EXPECT_TRUE(food.GetTransform().Find("Stand")->Find("Foot")->Object().GetComponent<MeshRenderer>()->Enabled());
  EXPECT_NEAR(RendererOf(food, "Patty")->WorldBounds().Size().x, 2.0f, 1e-5f);
}

}  // namespace
