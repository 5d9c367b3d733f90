// The road as the player sees it during the run, drawn offscreen at a phone's shape:
// it goes on under the machine, and a hole reads as a hole until its stack fills it.
// The pictures land in render-shots/ (road_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PictureRun.h"
#include "engine/render/Camera.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using picture_run::PictureRun;
using render_fixture::Luminance;
using render_fixture::OffscreenRenderer;

constexpr int kWidth = 390, kHeight = 844;

// The road's pale blue-grey tiles, lit or in the machine's shadow.
bool IsRoad(Color c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.22f && c.b >= c.r && Luminance(c) > 0.3f;
}
// The orange blobs that fill a hole.
bool IsBlob(Color c) { return c.r > 0.6f && c.g > 0.3f && c.b < c.g * 0.5f; }

Vec2 OnScreen(Vec3 world) {
  const Vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
  return {p.x, p.y};
}
struct ScreenBox {
  Vec2 min, max;
};
ScreenBox Around(Vec2 centre, float half) { return {centre - Vec2(half), centre + Vec2(half)}; }
bool InView(Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < kWidth && p.y < kHeight; }

// The centre of a road cell's top, in the world.
Vec3 CellTop(Field& field, Vec2 cell) {
  return field.GetTransform().Position() + field.BlockWorldPosition(cell) + Vec3(0, field.BlockSize().Max().y, 0);
}
// The screen rectangle of a road cell's top.
ScreenBox CellBox(Field& field, Vec2 cell) {
  const Vec3 centre = CellTop(field, cell), half = field.BlockSize().extents;
  // Its inner part: the neighbours' edges stay out.
  ScreenBox box{Vec2(1e9f), Vec2(-1e9f)};
  for (const float dx : {-0.7f * half.x, 0.7f * half.x})
    for (const float dz : {-0.7f * half.z, 0.7f * half.z}) {
      const Vec2 p = OnScreen(centre + Vec3(dx, 0, dz));
      box.min = glm::min(box.min, p);
      box.max = glm::max(box.max, p);
    }
  return box;
}
// The share (0..1) of a screen rectangle's pixels that pass a test.
template <class Test>
float Share(const engine::RgbaImage& picture, const ScreenBox& box, Test test) {
  int count = 0, seen = 0;
  for (int y = std::max(0, static_cast<int>(box.min.y)); y < std::min(picture.height, static_cast<int>(box.max.y)); ++y)
    for (int x = std::max(0, static_cast<int>(box.min.x)); x < std::min(picture.width, static_cast<int>(box.max.x));
         ++x) {
      ++seen;
      count += test(picture.At(x, y)) ? 1 : 0;
    }
  return seen > 0 ? static_cast<float>(count) / static_cast<float>(seen) : 0.0f;
}

float MeanLuminance(const engine::RgbaImage& picture, const ScreenBox& box) {
  float sum = 0;
  int seen = 0;
  for (int y = std::max(0, static_cast<int>(box.min.y)); y < std::min(picture.height, static_cast<int>(box.max.y)); ++y)
    for (int x = std::max(0, static_cast<int>(box.min.x)); x < std::min(picture.width, static_cast<int>(box.max.x));
         ++x) {
      ++seen;
      sum += Luminance(picture.At(x, y));
    }
  return seen > 0 ? sum / static_cast<float>(seen) : 0.0f;
}

TEST(RoadPictures, TheRoadGoesOnUnderTheMachineAndBehindIt) {
  // Holes only in the centre column, so every other cell near the machine is road.
  PictureRun run(R"({ "Length": 60, "_values": [4], "SkipRows": 4 })", kWidth, kHeight);
  ASSERT_TRUE(run.Ready());
  OffscreenRenderer& view = run.View();
  Field& field = *run.CurrentField();
  run.Tap();
  run.Step(150);
  const engine::RgbaImage picture = view.Draw("road_under_the_machine");

  // The row the drawn machine stands on (the cell nearest its chassis, drawn behind the
  // machine's origin, which sits on the row ahead being filled), and the first row
  // wholly behind its rear.
  const engine::Transform* chassis = run.TheMachine().GetTransform().Find("Chassis");
  ASSERT_NE(chassis, nullptr);
  const Vec3 machine = chassis->Position() - Vec3(0, chassis->Position().y, 0);
  const float rowLength = field.BlockSize().Size().z;
  const float along = (machine.z - field.GetTransform().Position().z) / rowLength;
  const float row = std::round(along);
  const float behind = std::floor(along - 0.9f - 0.5f);  // the chassis is 1.8 rows long
  // (The outer columns behind it lie off the phone's narrow screen.)
  for (const Vec2 cell : {Vec2(-2, row), Vec2(2, row), Vec2(-1, behind), Vec2(1, behind)}) {
    const ScreenBox box = CellBox(field, cell);
    SCOPED_TRACE(testing::Message() << "cell " << cell.x << ", " << cell.y << " at " << box.min.x << ", " << box.min.y);
    ASSERT_TRUE(InView(box.min) && InView(box.max));
    EXPECT_GT(Share(picture, box, IsRoad), 0.6f) << "road, under the wheels' dust";
  }
  // The machine itself stands over the road, drawn over it.
  EXPECT_LT(Share(picture, Around(OnScreen(machine + Vec3(0, 0.5f, 0)), 10), IsRoad), 0.3f);
}

TEST(RoadPictures, AHoleIsAPitUntilItsStackFillsIt) {
  PictureRun run(R"({ "Length": 12, "_values": [4], "SkipRows": 8 })", kWidth, kHeight);
  ASSERT_TRUE(run.Ready());
  OffscreenRenderer& view = run.View();
  Field& field = *run.CurrentField();
  // The first hole: the first centre cell the road has no block in.
  Vec2 hole(0, 0);
  while (hole.y < 40 && field.GetObjectByGridPos(hole) != nullptr) ++hole.y;
  ASSERT_LT(hole.y, 40) << "a hole in the centre column";
  run.Tap();
  // Until the dropper is four rows short of it: near, large on screen, not yet behind
  // the dropper (and clear of its hopper, drawn high over the road further on).
  for (int i = 0; i < 600 && run.TheMachine().Position().y < hole.y - 4; ++i) run.Step();
  ASSERT_EQ(field.GetObjectByGridPos(hole), nullptr) << "no stack in the hole yet";
  const engine::RgbaImage before = view.Draw("road_hole_open");
  const ScreenBox open = CellBox(field, hole);
  ASSERT_TRUE(InView(open.min) && InView(open.max));
  const float pit = MeanLuminance(before, open), road = MeanLuminance(before, CellBox(field, hole + Vec2(1, 0)));
  EXPECT_LT(pit, road - 0.2f) << "the open hole is darker than the road beside it";
  EXPECT_LT(Share(before, open, IsBlob), 0.02f);

  for (int i = 0; i < 600 && field.HolesFilled() == 0; ++i) run.Step();
  ASSERT_EQ(field.HolesFilled(), 1);
  run.Step(40);  // the last blobs land, the machine moves on
  const engine::RgbaImage after = view.Draw("road_hole_filled");
  const ScreenBox filled = CellBox(field, hole);
  ASSERT_TRUE(InView(filled.min) && InView(filled.max));
  EXPECT_GT(Share(after, filled, IsBlob), 0.5f) << "the stack's orange fills the hole";
  EXPECT_GT(MeanLuminance(after, filled), pit + 0.15f) << "no longer the pit's shade";
}

}  // namespace
