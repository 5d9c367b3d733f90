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

// Code on a template: its parts may be looked for, so they stay.
class Spinner final : public engine::Behaviour {};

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
  registry.Register<Spinner>("Spinner");
  engine::ContentLibrary library(registry);
  library.AddTemplateFile("t/food.json", R"({ "components": { "Spinner": {} }, "children": [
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

// A template of looks alone (no behaviour anywhere: a road cell, a kerb stone): the
// parent's own plain look joins its parts' mesh, and the parts that carried nothing else
// are gone from the copies, which the road lays by the thousand. What is left keeps its
// place in the tree, and the render bounds the field reads its cell size from are those
// of the meshes as written.
TEST(MergedLooks, ATemplateOfLooksAloneIsCopiedAsFewerObjects) {
  engine::ComponentRegistry registry;
  registry.Register<MeshRenderer>("MeshRenderer");
  engine::ContentLibrary library(registry);
  library.AddTemplateFile("t/cell.json", R"({ "components": { "MeshRenderer": {
      "mesh": { "shape": "box", "size": [2, 1.2, 2], "offset": [0, -0.6, 0] }, "color": "#ff0000", "castShadows": false } },
    "children": [
      { "name": "Top", "components": { "MeshRenderer": {
          "mesh": { "shape": "box", "size": [2, 0.3, 2], "offset": [0, 0.1, 0] }, "color": "#0000ff", "castShadows": false } } },
      { "name": "Flag", "components": { "MeshRenderer": { "mesh": { "shape": "box" } } } },
      { "name": "Stand", "components": { "MeshRenderer": { "mesh": { "shape": "box" } } },
        "children": [ { "name": "Foot", "components": { "MeshRenderer": { "mesh": { "shape": "sphere" } } } },
                      { "name": "Glass", "components": { "MeshRenderer": { "mesh": { "shape": "box" }, "color": "#ffffff80" } } } ] } ] })");
  library.AddTemplateFile("t/rail.json", R"({ "children": [
    { "name": "Bar", "components": { "MeshRenderer": { "mesh": { "shape": "box" }, "color": "#ffff00" } } },
    { "name": "Post", "position": [0, -2, 0], "components": { "MeshRenderer": { "mesh": { "shape": "box" } } } } ] })");
  ASSERT_TRUE(library.Build());
  testing_support::TestWorld world;

  engine::SceneObject& cell = library.FindTemplate("cell")->Instantiate(world.GetScene());
  const MeshRenderer* merged = cell.GetComponent<MeshRenderer>();
  ASSERT_NE(merged, nullptr);
  // The body and the top (both casting no shadow) are one mesh, the top first (drawn
  // first where their faces meet, as when they were two); the flag casts shadows, so it
  // is a group of one under the cell and draws on its own.
  const engine::Mesh& mesh = *merged->GetMesh();
  EXPECT_EQ(mesh.Vertices().size(), 48u);
  EXPECT_EQ(mesh.Colors().front(), engine::Vec4(0, 0, 1, 1));
  EXPECT_EQ(mesh.Colors().back(), engine::Vec4(1, 0, 0, 1));
  EXPECT_NEAR(mesh.Bounds().Max().y, 0.25f, 1e-5f);
  EXPECT_FALSE(merged->CastsShadows());
  EXPECT_EQ(cell.GetTransform().Find("Top"), nullptr);
  ASSERT_NE(RendererOf(cell, "Flag"), nullptr);
  EXPECT_TRUE(RendererOf(cell, "Flag")->Enabled());
  engine::Transform* stand = cell.GetTransform().Find("Stand");
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(stand->Find("Foot"), nullptr);   // in the stand's mesh now
  ASSERT_NE(stand->Find("Glass"), nullptr);  // see-through: kept, its parent's index moved with the drops
  EXPECT_TRUE(RendererOf(stand->Object(), "Glass")->Enabled());
  const std::optional<engine::Aabb> written = engine::TemplateRenderBounds(*library.FindTemplate("cell"));
  ASSERT_TRUE(written.has_value());
  EXPECT_NEAR(written->Max().y, 0.0f, 1e-6f);  // the body's top, not the merged mesh's
  EXPECT_NEAR(written->Size().y, 1.2f, 1e-6f);

  // Parts under a parent that draws nothing: one object, drawing both.
  engine::SceneObject& rail = library.FindTemplate("rail")->Instantiate(world.GetScene());
  EXPECT_EQ(rail.GetTransform().ChildCount(), 0u);
  ASSERT_NE(rail.GetComponent<MeshRenderer>(), nullptr);
  EXPECT_NEAR(rail.GetComponent<MeshRenderer>()->WorldBounds().Size().y, 3.0f, 1e-5f);
}

}  // namespace
