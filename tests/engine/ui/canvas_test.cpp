// The screen overlay the joystick stands on: scale factor, layout in pixels, resizes.
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Canvas;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

class CanvasTest : public ::testing::Test {
 protected:
  // The screen is half of 1080 x 1920 in both directions, so the scale factor is 0.5 whatever the
  // width or height match is. The pixel values in the tests below rest on that.
  CanvasTest() {
    Screen(540, 960);
    canvas = &world.CreateWith<Canvas>("Canvas");
  }
  void Screen(int w, int h) { world.GetEngine().Screen() = {w, h}; }
  // Makes an image under the given parent, or directly under the canvas when there is none. The
  // RectTransform is not added by hand; it has to be on the object by the time the image is.
  RectTransform& Element(const char* name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object = world.Create(name, parent ? parent : &canvas->Object());
    object.AddComponent<engine::Image>();
    return *object.GetComponent<RectTransform>();
  }
  testing_support::TestWorld world;
  Canvas* canvas = nullptr;
};

TEST_F(CanvasTest, ScaleFactorBlendsWidthAndHeightMatches) {
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  // Match 0 follows the width ratio and 1 the height ratio. In between the blend is geometric: for
  // 1080 x 2340 the ratios are 1 and 1.21875, and halfway gives the square root, about 1.1040,
  // where a plain average would give 1.1094.
  const Case cases[] = {
      {1080, 1920, 0.0f, 1.0f},
      {540, 960, 0.0f, 0.5f},
      {1080, 2340, 0.0f, 1.0f},
      {1080, 2340, 1.0f, 2340.0f / 1920.0f},
      {1080, 2340, 0.5f, std::sqrt(2340.0f / 1920.0f)},
      {1920, 1080, 1.0f, 1080.0f / 1920.0f},
  };
  for (const Case& c : cases) {
    Screen(c.w, c.h);
    canvas->SetMatchWidthOrHeight(c.match);
    // No frame is stepped in between, so the factor must follow a new screen size or match at
    // once.
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
  }
  canvas->SetScaleMode(Canvas::ScaleMode::constantPixelSize);
  // The screen is still 1920 x 1080 from the last case, which no longer has a say in this mode.
  canvas->SetConstantScaleFactor(2.0f);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
}

TEST_F(CanvasTest, WorldCoordinatesArePixelsAndAnchorsHoldThroughAResize) {
  // A 200 x 100 badge in the top-right corner, 20 units in from both edges.
  RectTransform& badge = Element("badge");
  badge.SetAnchorMin(Vec2(1, 1));
  badge.SetAnchorMax(Vec2(1, 1));
  badge.SetPivot(Vec2(1, 1));
  badge.SetSizeDelta(Vec2(200, 100));
  badge.SetAnchoredPosition(Vec2(-20, -20));
  // Corner 2 is the top right and corner 0 the bottom left, with y growing upwards: 540 - 20 * 0.5
  // = 530 and 960 - 20 * 0.5 = 950, then 100 and 50 pixels less.
  auto corners = badge.WorldCorners();  // scale 0.5: 100 x 50 pixels, 10 pixels in
  EXPECT_NEAR(corners[2].x, 530.0f, 1e-3f);
  EXPECT_NEAR(corners[2].y, 950.0f, 1e-3f);
  EXPECT_NEAR(corners[0].x, 430.0f, 1e-3f);
  EXPECT_NEAR(corners[0].y, 900.0f, 1e-3f);

  // A full-screen panel with a 40-unit border.
  RectTransform& panel = Element("panel");
  panel.SetAnchorMin(Vec2(0, 0));
  panel.SetAnchorMax(Vec2(1, 1));
  // With the anchors on opposite corners the size delta is added to the parent's size, so -80
  // leaves 40 units free on each side.
  panel.SetSizeDelta(Vec2(-80, -80));
  panel.SetAnchoredPosition(Vec2(0));

  Screen(720, 1280);
  world.Step();  // the canvas fits itself to the screen every frame
  EXPECT_NEAR(canvas->ScaleFactor(), 720.0f / 1080.0f, 1e-6f);
  corners = badge.WorldCorners();
  EXPECT_NEAR(corners[2].x, 720.0f - 20.0f * 720.0f / 1080.0f, 1e-2f);
  EXPECT_NEAR(corners[2].y, 1280.0f - 20.0f * 720.0f / 1080.0f, 1e-2f);
  // Positions are stored in canvas units, so a resize moves the pixels and leaves this value
  // exactly as it was set.
  EXPECT_EQ(badge.AnchoredPosition(), Vec2(-20, -20));
  corners = panel.WorldCorners();
  // The scale is now two thirds, which makes the 40-unit border about 26.67 pixels wide.
  EXPECT_NEAR(corners[0].x, 40.0f * 720.0f / 1080.0f, 1e-2f);
  EXPECT_NEAR(corners[2].y, 1280.0f - 40.0f * 720.0f / 1080.0f, 1e-2f);
}

TEST_F(CanvasTest, PlacingAnElementAtAScreenPixelIsItsWorldPosition) {
  RectTransform& knob = Element("knob");
  knob.GetTransform().SetPosition(Vec3(100, 200, 0));
  // Anchored at the centre (270, 480) with scale 0.5: (100 - 270) / 0.5 units.
  EXPECT_NEAR(knob.AnchoredPosition().x, -340.0f, 1e-3f);
  EXPECT_NEAR(knob.AnchoredPosition().y, -560.0f, 1e-3f);
  // Nested under a moved parent, the pixel stays the pixel.
  RectTransform& holder = Element("holder");
  holder.SetAnchoredPosition(Vec2(123, -45));
  RectTransform& inner = Element("inner", &holder.Object());
  inner.GetTransform().SetPosition(Vec3(100, 200, 0));
  // The middle of the diagonal. It equals the position that was set because the pivot is left at
  // the element's centre.
  const Vec3 centre = inner.WorldCorners()[0] + (inner.WorldCorners()[2] - inner.WorldCorners()[0]) * 0.5f;
  EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 200.0f, 1e-3f);
}

TEST_F(CanvasTest, PixelAdjustedRectSnapsCornersToWholePixels) {
  RectTransform& base = Element("base");
  base.SetSizeDelta(Vec2(301, 301));  // 150.5 pixels at scale 0.5, centred on 270
  const engine::Image& image = *base.Object().GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(base.GetRect().width, 301.0f);
  const engine::Rect adjusted = image.PixelAdjustedRect();
  // The adjusted rectangle is in canvas units, so it has to be scaled back before asking for whole
  // pixels: 150 pixels are 300 units.
  const float pixels = adjusted.width * canvas->ScaleFactor();
  EXPECT_FLOAT_EQ(pixels, std::round(pixels));
  // The edges lie at 194.75 and 345.25; snapped to the nearest pixel they are 195 and 345, which
  // is 150 wide. The tolerance allows one pixel either way.
  EXPECT_NEAR(pixels, 150.0f, 1.0f);

  // Snapping was on without being asked for. Switched off, the rectangle must come back untouched,
  // at its full 301 units.
  canvas->SetPixelPerfect(false);
  EXPECT_EQ(image.PixelAdjustedRect(), base.GetRect());
}

}  // namespace
