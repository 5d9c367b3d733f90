// The renderer on small scenes made in code: what it draws where, and what it costs
// in draw calls. Pictures are saved under render-shots/.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SizeClassDraws.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using render_fixture::Distance;
using render_fixture::Luminance;
using render_fixture::OffscreenRenderer;

constexpr Color kRed{0.85f, 0.15f, 0.1f, 1.0f};
constexpr Color kBlue{0.1f, 0.3f, 0.9f, 1.0f};

// A world looked at from above and behind the origin, down +z, like the game camera.
class RenderScene : public ::testing::Test {
 protected:
  RenderScene() {
    engine::SceneObject& eye = world_.Create("Camera");
    eye.GetTransform().SetPosition(Vec3(0, 8, -10));
    eye.GetTransform().SetRotation(engine::Euler(Vec3(35, 0, 0)));
    camera_ = &eye.AddComponent<engine::Camera>();
    camera_->SetMainFlagged(true);
  }

  engine::MeshRenderer& AddBox(const std::string& name, Vec3 position, Color color,
                               std::shared_ptr<const engine::Mesh> mesh = nullptr) {
    if (!mesh) mesh = box_;
    engine::SceneObject& object = world_.Create(name);
    object.GetTransform().SetPosition(position);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetColor(color);
    return renderer;
  }
  // The screen point of a world point.
  Vec2 OnScreen(Vec3 world) const { return Vec2(camera_->WorldToScreenPoint(world)); }
  static Color Pixel(const engine::RgbaImage& image, Vec2 at) {
    return image.At(static_cast<int>(at.x), static_cast<int>(at.y));
  }

  testing_support::TestWorld world_;
  engine::Camera* camera_ = nullptr;
  std::shared_ptr<const engine::Mesh> box_ = std::make_shared<engine::Mesh>(engine::MeshPrimitives::Box(Vec3(1)));
};

TEST_F(RenderScene, DrawCallsStayWhileCopiesOfOneLookMultiply) {
  OffscreenRenderer view(world_.GetEngine(), 96, 96);
  ASSERT_TRUE(view.Ready());
  auto ground = std::make_shared<engine::Mesh>(engine::MeshPrimitives::Box(Vec3(40, 0.2f, 400)));
  AddBox("Ground", Vec3(0, -0.6f, 190), Color{0.5f, 0.5f, 0.55f, 1}, ground);
  AddBox("Behind", Vec3(0, 0, -30), kRed);  // behind the camera: culled
  auto addRow = [&](int count) {
    for (int i = 0; i < count; ++i) AddBox("Box", Vec3(static_cast<float>(i % 5) * 2 - 4, 0, (i / 5) * 2.0f), kRed);
  };
  addRow(20);
  world_.Step();
  const engine::RenderStats few = view.Renderer().LastFrame();
  const engine::RgbaImage picture = view.Capture("instanced_boxes");
  addRow(980);
  world_.Step();
  const engine::RenderStats many = view.Renderer().LastFrame();

  EXPECT_EQ(few.drawCalls, many.drawCalls);
  // The sky, the ground and twenty boxes in colour; in the shadow map also the box
  // behind the camera, which stands in the map's box on the sun's side.
  EXPECT_EQ(few.instances, 1 + 21 + 22);
  EXPECT_GT(many.instances, few.instances + 100);  // the rest lie past the top of the view
  // The front box is red, lit; the sky sits at the top; the ground between.
  const Color front = Pixel(picture, OnScreen(Vec3(0, 0.5f, 0)));
  EXPECT_GT(front.r, 0.5f);
  EXPECT_LT(front.b, 0.3f);
  const Color top = picture.At(48, 94);
  EXPECT_GT(top.b, top.r);
  EXPECT_GT(Luminance(top), 0.5f);
}

// A look drawn on its own keeps its instances on the GPU while they stay the same, and
// sends the changed ones again, for the picture to show it, when one of its copies
// changes.
TEST_F(RenderScene, AStillLookStaysOnTheGpuUntilACopyOfItChanges) {
  OffscreenRenderer view(world_.GetEngine(), 96, 96);
  ASSERT_TRUE(view.Ready());
  // Nine copies of thousands of triangles: past what goes into shared draws.
  auto ball = std::make_shared<engine::Mesh>(engine::MeshPrimitives::Sphere(0.6f, 48, 24));
  std::vector<engine::MeshRenderer*> balls;
  for (int i = 0; i < 9; ++i)
    balls.push_back(&AddBox("Ball", Vec3(static_cast<float>(i % 3) * 2 - 2, 0, (i / 3) * 2.0f), kRed, ball));
  // Frames drawn here, not by a step (a step may leave a frame undrawn).
  view.DrawNow();
  const std::size_t first = view.Renderer().LastSentInstanceBytes();
  view.DrawNow();
  const std::size_t still = view.Renderer().LastSentInstanceBytes();
  EXPECT_LE(still + 9 * sizeof(engine::MeshInstance), first) << "the nine copies stayed on the GPU";

  balls[1]->SetColor(kBlue);  // the middle one of the front row
  const engine::RgbaImage picture = view.Draw("resident_instances_changed");
  // Sent again: the changed copy, with those of its cell, not the look's all.
  EXPECT_GE(view.Renderer().LastSentInstanceBytes(), still + sizeof(engine::MeshInstance));
  const Color changed = Pixel(picture, OnScreen(Vec3(0, 0.3f, 0)));
  EXPECT_GT(changed.b, changed.r) << "the new colour is drawn";
  const Color kept = Pixel(picture, OnScreen(Vec3(-2, 0.3f, 0)));
  EXPECT_GT(kept.r, kept.b);
}

TEST_F(RenderScene, PropertyBlockOverridesOneRendererOfASharedMaterial) {
  OffscreenRenderer view(world_.GetEngine(), 96, 96);
  ASSERT_TRUE(view.Ready());
  // A two-colour palette whose tiling is 0: each renderer shows the one texel its offset picks.
  auto material = std::make_shared<engine::Material>();
  material->texture = std::make_shared<engine::Texture>(engine::Texture::Palette({kRed, kBlue}));
  material->baseMapST = engine::Vec4(0, 0, 0.25f, 0.5f);
  engine::MeshRenderer& left = AddBox("Left", Vec3(-1.5f, 0, 0), Color{});
  engine::MeshRenderer& right = AddBox("Right", Vec3(1.5f, 0, 0), Color{});
  engine::MeshRenderer& scrolled = AddBox("Scrolled", Vec3(0, 0, 4), Color{});
  for (engine::MeshRenderer* renderer : {&left, &right, &scrolled}) renderer->SetSharedMaterial(material);
  engine::MaterialPropertyBlock block;
  block.SetVector("_BaseMap_ST", engine::Vec4(0, 0, 0.75f, 0.5f));
  right.SetPropertyBlock(block);
  engine::MaterialPropertyBlock offsetOnly;
  offsetOnly.SetVector("UVOffset", engine::Vec4(0.5f, 0, 0, 0));
  scrolled.SetPropertyBlock(offsetOnly);
  world_.Step();
  const engine::RgbaImage picture = view.Capture("property_block");

  EXPECT_EQ(left.SharedMaterial(), right.SharedMaterial());
  EXPECT_EQ(view.Renderer().LastFrame().drawCalls, 3);  // sky, shadow, one batch for all three
  const Color l = Pixel(picture, OnScreen(Vec3(-1.5f, 0.5f, -0.5f)));
  const Color r = Pixel(picture, OnScreen(Vec3(1.5f, 0.5f, -0.5f)));
  const Color s = Pixel(picture, OnScreen(Vec3(0, 0.5f, 3.5f)));
  EXPECT_GT(l.r, l.b * 2);
  EXPECT_GT(r.b, r.r * 2);
  EXPECT_GT(s.b, s.r * 2);  // "UVOffset" alone moves the material's own offset
  // An empty block gives the renderer the material back.
  right.SetPropertyBlock(engine::MaterialPropertyBlock{});
  EXPECT_EQ(right.TextureTransform(), material->baseMapST);
}

// Still meshes of many kinds share a few draws of size classes (SizeClassDraws), each
// copy reading its own mesh from the atlas: every kind must still land where it
// stands, with its own shape, also in the frame where a new mesh makes the atlas grow
// and move the others.
TEST_F(RenderScene, ManyKindsOfMeshesShareAFewDrawsAndKeepTheirShapes) {
  OffscreenRenderer view(world_.GetEngine(), 128, 128);
  ASSERT_TRUE(view.Ready());
  using engine::MeshPrimitives;
  // Tall red posts and flat blue slabs, of several builds each (different meshes).
  std::vector<std::shared_ptr<const engine::Mesh>> posts, slabs;
  for (int segments : {6, 10, 16, 24}) {
    posts.push_back(std::make_shared<engine::Mesh>(MeshPrimitives::Cylinder(0.3f, 3.0f, segments)));
    slabs.push_back(
        std::make_shared<engine::Mesh>(MeshPrimitives::RoundedBox(Vec3(2.4f, 0.4f, 1.2f), 0.1f, segments / 4)));
  }
  std::vector<Vec3> postAt, slabAt;
  for (int i = 0; i < 4; ++i) {
    const float x = static_cast<float>(i) * 3.0f - 4.5f;
    postAt.push_back(Vec3(x, 1.5f, 0));
    slabAt.push_back(Vec3(x, 0.2f, 6));
    AddBox("Post", postAt.back(), kRed, posts[static_cast<std::size_t>(i)]);
    AddBox("Slab", slabAt.back(), kBlue, slabs[static_cast<std::size_t>(i)]);
  }
  auto checkShapes = [&](const engine::RgbaImage& picture) {
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const Color post = Pixel(picture, OnScreen(postAt[static_cast<std::size_t>(i)] + Vec3(0, 1.0f, 0)));
      EXPECT_GT(post.r, post.b * 2);  // the post's upper half, where no slab reaches
      const Color slab = Pixel(picture, OnScreen(slabAt[static_cast<std::size_t>(i)] + Vec3(0.9f, 0.2f, 0)));
      EXPECT_GT(slab.b, slab.r * 2);  // the slab's end, past where a post's width would be
      const Color above = Pixel(picture, OnScreen(slabAt[static_cast<std::size_t>(i)] + Vec3(0, 1.6f, 0)));
      EXPECT_LT(above.b, 0.6f * (above.r + above.g) + 0.2f);  // nothing blue stands above a slab
    }
  };
  world_.Step();
  checkShapes(view.Capture("many_kinds"));
  // The sky, and at most one draw per size class: four times apart in colour, two
  // times apart in the shadow map. Fewer draws than kinds.
  const engine::SizeClassDraws colour(2), shadow(1);
  std::set<std::uint32_t> colourClasses, shadowClasses;
  for (const auto* kinds : {&posts, &slabs})
    for (const auto& mesh : *kinds) {
      colourClasses.insert(colour.ClassOf(static_cast<std::uint32_t>(mesh->TriangleCount())));
      shadowClasses.insert(shadow.ClassOf(static_cast<std::uint32_t>(mesh->TriangleCount())));
    }
  const auto classes = static_cast<int>(colourClasses.size() + shadowClasses.size());
  EXPECT_LE(view.Renderer().LastFrame().drawCalls, 1 + classes);
  EXPECT_LT(classes, 2 * static_cast<int>(posts.size() + slabs.size()));

  // A big mesh comes into view: the atlas grows and every mesh moves within it.
  AddBox("Big", Vec3(0, 4, 14), Color{0.2f, 0.8f, 0.2f, 1},
         std::make_shared<engine::Mesh>(MeshPrimitives::Sphere(1.0f, 256, 128)));
  world_.Step();
  checkShapes(view.Capture("many_kinds_grown"));
}

TEST_F(RenderScene, OverlayShapesAndTextLandWhereTheirRectanglesAre) {
  OffscreenRenderer view(world_.GetEngine(), 120, 120);
  ASSERT_TRUE(view.Ready());
  engine::SceneObject& root = world_.Create("Canvas");
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.SetScaleMode(engine::Canvas::ScaleMode::constantPixelSize);
  auto element = [&](const std::string& name, Vec2 position, Vec2 size) -> engine::SceneObject& {
    engine::SceneObject& object = world_.Create(name, &root);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
  };
  auto& circle = element("Circle", Vec2(-30, 30), Vec2(40, 40)).AddComponent<engine::Image>();
  circle.SetShape(engine::Image::Shape::circle);
  circle.SetColor(kRed);
  auto& panel = element("Panel", Vec2(30, 30), Vec2(40, 40)).AddComponent<engine::Image>();
  panel.SetShape(engine::Image::Shape::roundedRectangle);
  panel.SetCornerRadius(12);
  panel.SetColor(kBlue);
  auto& label = element("Label", Vec2(0, -30), Vec2(100, 40)).AddComponent<engine::Text>();
  label.SetText("88");
  label.SetFontSize(36);
  label.SetColor(Color{1, 1, 0, 1});
  world_.Step();
  const engine::RgbaImage picture = view.Capture("overlay_shapes");

  // Centres are filled; the corner of a circle's square and of a rounded panel are not.
  EXPECT_LT(Distance(picture.At(30, 90), kRed), 0.05f);
  EXPECT_GT(Distance(picture.At(12, 72), kRed), 0.3f);
  EXPECT_LT(Distance(picture.At(90, 90), kBlue), 0.05f);
  EXPECT_GT(Distance(picture.At(71, 71), kBlue), 0.3f);
  EXPECT_LT(Distance(picture.At(88, 72), kBlue), 0.05f);  // the panel's straight edge is
  int yellow = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 110; ++x) yellow += Distance(picture.At(x, y), Color{1, 1, 0, 1}) < 0.1f ? 1 : 0;
  EXPECT_GT(yellow, 60);
  // Hidden elements are not drawn.
  circle.SetEnabled(false);
  world_.Step();
  EXPECT_GT(Distance(view.Capture("overlay_hidden").At(30, 90), kRed), 0.3f);
}

TEST_F(RenderScene, ParticlesAndTextMeshesFaceTheCamera) {
  OffscreenRenderer view(world_.GetEngine(), 96, 96);
  ASSERT_TRUE(view.Ready());
  struct TestParticle {
    Vec3 position;
    Color color;
    float size;
  };
  const std::vector<TestParticle> particles = {{Vec3(-2, 1, 2), Color{1, 0.9f, 0.2f, 1}, 1.5f},
                                               {Vec3(2, 1, 2), Color{1, 0, 1, 1}, 0.0f}};  // no size: not drawn
  view.Renderer().AddParticleFeed([&](engine::BillboardList& list) { list.AddParticles(particles); });
  engine::SceneObject& counter = world_.Create("Counter");
  counter.GetTransform().SetPosition(Vec3(2, 2, 2));
  counter.GetTransform().SetRotation(camera_->GetTransform().Rotation());
  counter.GetTransform().SetLocalScale(Vec3(4));
  auto& text = counter.AddComponent<engine::TextMesh>();
  text.SetText("8");
  text.SetColor(kRed);
  world_.Step();
  const engine::RgbaImage picture = view.Capture("billboards");

  EXPECT_LT(Distance(Pixel(picture, OnScreen(Vec3(-2, 1, 2))), Color{1, 0.9f, 0.2f, 1}), 0.1f);
  int red = 0;
  const Vec2 at = OnScreen(Vec3(2, 2, 2));
  for (int y = -12; y <= 12; ++y)
    for (int x = -12; x <= 12; ++x) red += Distance(Pixel(picture, at + Vec2(x, y)), kRed) < 0.15f ? 1 : 0;
  EXPECT_GT(red, 20);
  EXPECT_EQ(view.Renderer().LastFrame().instances, 3);  // the sky, one particle, one glyph
}

// Text far off, a few pixels high: every stroke of the word still shows (a lone sample
// per pixel missed the thin I's of a distant "FINISH"). Five I's, seen at sizes where
// a stroke is thinner than a pixel and the gaps still wider, make five separate marks.
TEST_F(RenderScene, AFarWordKeepsEveryStroke) {
  OffscreenRenderer view(world_.GetEngine(), 160, 96);
  ASSERT_TRUE(view.Ready());
  engine::SceneObject& banner = world_.Create("Banner");
  banner.GetTransform().SetRotation(camera_->GetTransform().Rotation());
  auto& text = banner.AddComponent<engine::TextMesh>();
  text.SetText("I I I I I");
  text.SetColor(Color{0.1f, 0.1f, 0.2f, 1});
  const Vec3 at(0.13f, -14.0f, 30.0f);  // some 45 away
  banner.GetTransform().SetPosition(at);
  for (const float scale : {3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 6.0f}) {
    SCOPED_TRACE("text scale " + std::to_string(scale));
    banner.GetTransform().SetLocalScale(Vec3(scale));
    world_.Step();
    const engine::RgbaImage picture = view.Capture("far_word_" + std::to_string(scale));
    // Columns with a pixel much darker than the sky behind, near the word's row.
    const Vec2 centre = OnScreen(at);
    std::vector<bool> marked(static_cast<std::size_t>(picture.width), false);
    for (int x = 0; x < picture.width; ++x)
      for (int y = static_cast<int>(centre.y) - 8; y <= static_cast<int>(centre.y) + 8; ++y)
        if (y >= 0 && y < picture.height && Luminance(picture.At(x, y)) < 0.75f) marked[x] = true;
    int marks = 0;
    for (int x = 0; x < picture.width; ++x) marks += marked[x] && (x == 0 || !marked[x - 1]) ? 1 : 0;
    EXPECT_EQ(marks, 5);
  }
}

TEST_F(RenderScene, NothingIsDrawnIntoAScreenOfNoSize) {
  OffscreenRenderer view(world_.GetEngine(), 32, 32);
  ASSERT_TRUE(view.Ready());
  AddBox("Box", Vec3(0), kRed);
  view.Renderer().Resize(0, 0, 1.0f);
  world_.Step();
  EXPECT_EQ(view.Renderer().LastFrame().drawCalls, 0);
  view.Renderer().Resize(32, 32, 2.0f);
  world_.Step();
  EXPECT_GT(view.Renderer().LastFrame().drawCalls, 0);
}

}  // namespace
