/*
 * Checks meshes at three levels: shapes built directly by MeshPrimitives, shapes read from JSON,
 * and the bounds that a MeshRenderer or a whole template reports for them. The template tests
 * register MeshRenderer, add their files, call Build, and only then look a template up by its file
 * name without folder or extension. Shapes are compared through their bounds, so nothing has to be
 * drawn. The expected numbers follow by hand from the radii, offsets and scales in each case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/render/MeshDescription.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Aabb;
using engine::Mesh;
using engine::MeshPrimitives;
using engine::Vec3;

// Compares part by part with EXPECT, so one failing axis does not hide the other two.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Every primitive: the size asked for, unit normals, indices in range, and every
// triangle facing outwards (its winding agrees with its vertices' normals).
TEST(MeshPrimitives, SizesNormalsAndWinding) {
  struct Case {
    const char* name;
    Mesh mesh;
    Vec3 size;
  };
  // Widths are twice the radius, so the funnel takes the wider of its two: 2 * 0.6 = 1.2. The
  // torus reaches 2 * (1 + 0.25) = 2.5 across and 2 * 0.25 = 0.5 up, and the capsule's height of 2
  // includes its caps. The segment counts are multiples of four, which lets a ring have vertices
  // on both axes; with 10 segments the bounds would fall short of the radius on at least one axis.
  const Case cases[] = {
      {"box", MeshPrimitives::Box({2, 1, 3}), {2, 1, 3}},
      {"roundedBox", MeshPrimitives::RoundedBox({2, 1, 3}, 0.25f, 3), {2, 1, 3}},
      {"cylinder", MeshPrimitives::Cylinder(0.5f, 2.0f, 16), {1, 2, 1}},
      {"sphere", MeshPrimitives::Sphere(0.75f, 16, 8), {1.5f, 1.5f, 1.5f}},
      {"capsule", MeshPrimitives::Capsule(0.25f, 2.0f, 16, 8), {0.5f, 2.0f, 0.5f}},
      {"cone", MeshPrimitives::Cone(0.5f, 0.0f, 1.0f, 16), {1, 1, 1}},
      {"funnel", MeshPrimitives::Cone(0.2f, 0.6f, 0.8f, 12), {1.2f, 0.8f, 1.2f}},
      {"torus", MeshPrimitives::Torus(1.0f, 0.25f, 16, 8), {2.5f, 0.5f, 2.5f}},
      {"dome", MeshPrimitives::Dome(0.8f, 16, 8), {1.6f, 0.8f, 1.6f}},
      {"disc", MeshPrimitives::Disc(0.5f, 12), {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& mesh = c.mesh;
    // The middle of the bounds is the origin for the lopsided shapes too: the dome of height 0.8
    // runs from -0.4 to 0.4.
    ExpectNear(mesh.Bounds().center, Vec3(0));
    ExpectNear(mesh.Bounds().Size(), c.size);
    // These are ASSERTs because the loops below rely on them: normals are looked up by vertex
    // index, and the triangle loop reads t + 1 and t + 2.
    ASSERT_EQ(mesh.Normals().size(), mesh.Vertices().size());
    ASSERT_EQ(mesh.Indices().size() % 3, 0u);
    ASSERT_GT(mesh.TriangleCount(), 0u);
    for (const Vec3& n : mesh.Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    int inward = 0;
    for (std::size_t t = 0; t < mesh.Indices().size(); t += 3) {
      const std::uint32_t a = mesh.Indices()[t], b = mesh.Indices()[t + 1], d = mesh.Indices()[t + 2];
      // Must come before the lookups, which are not range checked. A failure here leaves the whole
      // test, so the shapes after this one go unchecked.
      ASSERT_LT(std::max({a, b, d}), mesh.Vertices().size());
      const Vec3 face = glm::cross(mesh.Vertices()[b] - mesh.Vertices()[a], mesh.Vertices()[d] - mesh.Vertices()[a]);
      // A triangle with no area has a cross product near zero, whose direction says nothing about
      // winding.
      if (glm::length(face) < 1e-7f) continue;  // the poles' slivers
      // The sum of the three normals stands for the triangle's outward side. A face at a right
      // angle to it counts as wrong too. Counting gives one failure per shape instead of one per
      // triangle.
      if (glm::dot(face, mesh.Normals()[a] + mesh.Normals()[b] + mesh.Normals()[d]) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(MeshRenderer, WorldBoundsFollowTheMeshAndTheTransform) {
  testing_support::TestWorld world;
  engine::SceneObject& parent = world.Create("parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  engine::SceneObject& object = world.Create("block", &parent);
  object.GetTransform().SetLocalPosition({0, 0, 5});
  object.GetTransform().SetLocalRotation(engine::Euler({0, 90, 0}));
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(std::make_shared<const Mesh>(MeshPrimitives::Box({2, 1, 4})));
  const Aabb bounds = renderer.WorldBounds();
  // The parent's scale also stretches the child's offset: z is 5 * 2 = 10, and x is the parent's
  // own 10.
  ExpectNear(bounds.center, Vec3(10, 0, 10));
  ExpectNear(bounds.Size(), Vec3(8, 2, 4));  // turned a quarter and doubled
}

// The cell size of the road comes from a template's data, without a copy or a GPU.
TEST(MeshRenderer, TemplateRenderBoundsAreReadFromTheTemplate) {
  engine::ComponentRegistry registry;
  registry.Register<engine::MeshRenderer>("MeshRenderer");
  engine::ContentLibrary library(registry);
  library.AddTemplateFile("t/block.json", R"({
    "position": [0, 1, 0], "scale": [1, 1, 2],
    "children": [ { "name": "Body", "position": [0, 0, 1], "components": { "MeshRenderer": {
      "mesh": { "shape": "box", "size": [2, 0.5, 1.5], "offset": [0, -0.25, 0] }, "color": [0.5, 0.5, 0.5] } } } ]
  })");
  library.AddTemplateFile("t/empty.json", "{}");
  ASSERT_TRUE(library.Build());
  // The root's own position and scale count. The box's middle is (0, -0.25, 0), the Body moves it
  // to z = 1, the root doubles z to 2 and lifts y by 1, giving (0, 0.75, 2). The depth is 1.5 * 2
  // = 3.
  const std::optional<Aabb> bounds = engine::TemplateRenderBounds(*library.FindTemplate("block"));
  ASSERT_TRUE(bounds.has_value());
  ExpectNear(bounds->Size(), Vec3(2, 0.5f, 3));
  ExpectNear(bounds->center, Vec3(0, 0.75f, 2));
  // A template with nothing to draw gives no value, so a caller can tell it from a box of size
  // zero.
  EXPECT_FALSE(engine::TemplateRenderBounds(*library.FindTemplate("empty")).has_value());
}

// The shapes added for the game's looks read from content with their own sizes.
TEST(MeshContent, ConesTorusesDomesAndDiscsAreRead) {
  engine::ComponentRegistry registry;
  registry.Register<engine::MeshRenderer>("MeshRenderer");
  engine::ContentLibrary library(registry);
  // Each shape a template of its own: parts of a template of looks alone are merged away.
  library.AddTemplateFile(
      "t/funnel.json",
      R"({ "components": { "MeshRenderer": { "mesh": { "shape": "cone", "radius": 0.25, "topRadius": 0.75, "height": 1 } } } })");
  library.AddTemplateFile(
      "t/ring.json",
      R"({ "components": { "MeshRenderer": { "mesh": { "shape": "torus", "radius": 1, "tube": 0.2 } } } })");
  library.AddTemplateFile(
      "t/dome.json",
      R"({ "components": { "MeshRenderer": { "mesh": { "shape": "dome", "radius": 0.5, "offset": [0, 0.25, 0] } } } })");
  library.AddTemplateFile("t/glow.json",
                          R"({ "components": { "MeshRenderer": { "mesh": { "shape": "disc", "radius": 0.3 } } } })");
  library.AddTemplateFile("t/bad.json",
                          R"({ "components": { "MeshRenderer": { "mesh": { "shape": "cone", "topRadius": -1 } } } })");
  // One bad file makes Build return false, yet the other four templates can still be found and
  // copied below.
  EXPECT_FALSE(library.Build());
  ASSERT_EQ(library.Problems().size(), 1u);
  EXPECT_EQ(library.Problems().front().ToString(),
            "t/bad.json: MeshRenderer.mesh: mesh topRadius: expected a number of 0 or more");
  testing_support::TestWorld world;
  auto boundsOf = [&](const char* name) {
    const engine::Template* shape = library.FindTemplate(name);
    // The templates write no position, so each copy's world bounds are those of its mesh, offset
    // included. The null check turns a missing template into a failed comparison instead of a
    // crash.
    return shape != nullptr ? shape->Instantiate(world.GetScene()).GetComponent<engine::MeshRenderer>()->WorldBounds()
                            : Aabb{};
  };
  auto sizeOf = [&](const char* name) { return boundsOf(name).Size(); };
  ExpectNear(sizeOf("funnel"), Vec3(1.5f, 1, 1.5f));
  ExpectNear(sizeOf("ring"), Vec3(2.4f, 0.4f, 2.4f));
  ExpectNear(sizeOf("dome"), Vec3(1, 0.5f, 1));
  // The dome is 0.5 high and centred, so its base would lie at -0.25; the offset of 0.25 lifts it
  // to exactly 0.
  ExpectNear(boundsOf("dome").Min(), Vec3(-0.5f, 0, -0.5f));
  ExpectNear(sizeOf("glow"), Vec3(0.6f, 0.6f, 0));
}

}  // namespace

namespace {

// Calls the reader directly, so the messages lack the file and field that the library puts in
// front of them, as in the test above.
TEST(MeshDescription, ASizeOutOfRangeSaysWhatItExpects) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"shape": "sphere", "radius": -1})", "mesh radius: expected a number above 0"},
      {R"({"shape": "box", "size": [1, 0, 1]})", "mesh size: expected [x, y, z] with every part above 0"},
      {R"({"shape": "cylinder", "segments": 0})", "mesh segments: expected an integer above 0"},
      {R"({"shape": "box", "offset": "up"})", "mesh offset: expected [x, y, z]"},
  };
  for (const Case& c : cases) {
    // Both are new for each case, so a message left by an earlier one cannot satisfy the
    // comparison.
    std::shared_ptr<const engine::Mesh> mesh;
    std::string error;
    EXPECT_FALSE(
        engine::ContentValue<std::shared_ptr<const engine::Mesh>>::Read(engine::Json::parse(c.json), mesh, error))
        << c.json;
    EXPECT_EQ(error, c.error) << c.json;
  }
}

}  // namespace
