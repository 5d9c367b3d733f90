// What you see is what you fill (DropperLooks): over a table of steady deflections, at
// 60 and at 10 frames a second, the drawn funnel and the marker on the road stand over
// the cell the pieces fall into, as the game camera shows them; the falling pieces stay
// over that cell; and the marker follows the cell being filled frame by frame, drawn
// over everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "RunFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "rules/machine/Blob.h"
#include "rules/machine/Machine.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using run_fixture::RunFixture;

// Every cell of every row a hole, after the run-up's 15 rows: the dropper fills
// wherever it is held.
constexpr const char* kAllHoles = R"({ "Length": 200, "_values": [31], "SkipRows": 1 })";
constexpr double kRunUpSeconds = 3.3;  // 16 rows of 2 at 10 units a second
// Being on a drawn edge is being over it: a point this close to the cell's outline (a
// hundredth of a cell on the phone's screen) counts as inside.
constexpr float kEdgePixels = 1.5f;

Vec2 OnScreen(Vec3 world) {
  const Vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
  return {p.x, p.y};
}

// The cell's top (the road's surface) as the camera projects it: four corners in order.
std::array<Vec2, 4> ProjectedCell(const Field& field, Vec2 cell) {
  const Vec3 centre = field.BlockWorldPosition(cell) + Vec3(0, field.BlockSize().Max().y, 0);
  const Vec3 half = field.BlockSize().extents;
  return {OnScreen(centre + Vec3(-half.x, 0, -half.z)), OnScreen(centre + Vec3(half.x, 0, -half.z)),
          OnScreen(centre + Vec3(half.x, 0, half.z)), OnScreen(centre + Vec3(-half.x, 0, half.z))};
}

// How far p lies inside the convex quad (pixels; negative outside).
float Inside(const std::array<Vec2, 4>& quad, Vec2 p) {
  float least = 1e9f;
  // The quad's winding decides which side is in.
  const Vec2 a0 = quad[1] - quad[0], b0 = quad[2] - quad[0];
  const float winding = a0.x * b0.y - a0.y * b0.x > 0 ? 1.0f : -1.0f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = quad[i], b = quad[(i + 1) % 4];
    const Vec2 edge = b - a, to = p - a;
    least = std::min(least, winding * (edge.x * to.y - edge.y * to.x) / glm::length(edge));
  }
  return least;
}

engine::Transform& Part(Machine& machine, const char* path) {
  engine::Transform* at = &machine.GetTransform();
  std::string rest(path);
  while (at != nullptr && !rest.empty()) {
    const std::size_t slash = rest.find('/');
    at = at->Find(rest.substr(0, slash));
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
  }
  EXPECT_NE(at, nullptr) << path;
  return *at;
}
Vec3 DrawnCentre(Machine& machine, const char* path) {
  return Part(machine, path).Object().GetComponent<engine::MeshRenderer>()->WorldBounds().center;
}

std::set<const Blob*> BlobsOf(const Field& field) {
  std::set<const Blob*> blobs;
  for (const engine::Transform* child : field.GetTransform().Children())
    if (const Blob* blob = child->Object().GetComponent<Blob>()) blobs.insert(blob);
  return blobs;
}

// The cell of the road whose entry is one of these pieces.
bool CellOf(const Field& field, const std::set<const Blob*>& pieces, Vec2 near, Vec2& cell) {
  for (float row = near.y - 2; row <= near.y + 2; ++row)
    for (float column = -2; column <= 2; ++column) {
      const engine::SceneObject* entry = field.GetObjectByGridPos({column, row});
      const Blob* blob = entry != nullptr ? entry->GetComponent<Blob>() : nullptr;
      if (blob != nullptr && pieces.count(blob) != 0) {
        cell = {column, row};
        return true;
      }
    }
  return false;
}

TEST(DropperLooks, TheFunnelAndTheMarkerStandOverTheCellThePiecesFallInto) {
  // Columns (sx) across the whole clamp: each whole number, either side of it, and halves.
  const float columns[] = {-2.0f, -1.96f, -1.5f, -1.04f, -1.0f, -0.96f, -0.5f, -0.04f, 0.0f,
                           0.04f, 0.5f,   0.96f, 1.0f,   1.04f, 1.5f,   1.96f, 2.0f};
  for (const double dt : {1.0 / 60.0, 0.1}) {
    for (const float sx : columns) {
      SCOPED_TRACE(testing::Message() << "sx " << sx << ", " << 1.0 / dt << " frames a second");
      RunFixture run(kAllHoles);
      Field& field = run.WaitForField();
      field.Play();
      run.Hold({sx / 4.0f, 0.0f});
      Machine& machine = run.TheMachine();
      // Over the run-up: the column is the held one, the drawn dropper has caught up.
      for (double t = 0; t < kRunUpSeconds; t += dt) run.Session().Step(dt);
      ASSERT_EQ(machine.Position().x, std::floor(Machine::SidewaysColumns(JoystickWidget::Instance()->Delta().x)));

      int filled = 0;
      std::set<const Blob*> before = BlobsOf(field);
      for (double t = 0; t < 0.8; t += dt) {
        run.Session().Step(dt);
        std::set<const Blob*> pieces;
        for (const Blob* blob : BlobsOf(field))
          if (before.count(blob) == 0) pieces.insert(blob);
        before = BlobsOf(field);

        // The marker outlines the cell being filled now, every frame.
        const Vec3 marker = DrawnCentre(machine, "Target/Outline");
        const Vec3 cellNow = field.BlockWorldPosition(machine.Position());
        EXPECT_NEAR(marker.x, cellNow.x, 1e-3f);
        EXPECT_NEAR(marker.z, cellNow.z, 1e-3f);
        if (pieces.empty()) continue;

        Vec2 cell;
        ASSERT_TRUE(CellOf(field, pieces, machine.Position(), cell));
        ++filled;
        EXPECT_EQ(cell.x, std::floor(sx)) << "the rule: the column is the floor of sx";
        const auto quad = ProjectedCell(field, cell);
        EXPECT_GT(Inside(quad, OnScreen(DrawnCentre(machine, "Arm/Dropper/Funnel"))), -kEdgePixels)
            << "the funnel, on the screen, over cell " << cell.x << ", " << cell.y;
        EXPECT_GT(Inside(quad, OnScreen(marker)), -kEdgePixels) << "the marker over cell " << cell.x << ", " << cell.y;
        // The pieces fall from over the cell into it.
        const Vec3 centre = field.BlockWorldPosition(cell), half = field.BlockSize().extents;
        for (const Blob* piece : pieces)
          for (const Vec3 at : {piece->_srcPos, piece->_targetPos}) {
            EXPECT_LT(std::abs(at.x - centre.x), half.x);
            EXPECT_LT(std::abs(at.z - centre.z), half.z);
          }
      }
      EXPECT_GE(filled, 2) << "pieces fell in the time looked at";
    }
  }
}

TEST(DropperLooks, TheMarkerFollowsTheCellBeingFilledAndIsDrawnOverEverything) {
  RunFixture run(kAllHoles);
  Field& field = run.WaitForField();
  Machine& machine = run.TheMachine();
  engine::Transform& target = Part(machine, "Target");
  EXPECT_FALSE(target.Object().ActiveInHierarchy()) << "no marker before the run";
  field.Play();
  run.Step(200);  // to the holes
  // The finger swings across the road: the marker keeps to the cell under the caret.
  const float sweep[] = {0.0f, 0.3f, 0.5f, -0.2f, -0.5f, 0.1f};
  int columnChanges = 0, rowChanges = 0;
  Vec2 last = machine.Position();
  for (const float dx : sweep) {
    run.Hold({dx, 0.0f});
    for (int frame = 0; frame < 30; ++frame) {
      run.Step();
      ASSERT_TRUE(target.Object().ActiveInHierarchy());
      const Vec3 at = target.Position(), cell = field.BlockWorldPosition(machine.Position());
      EXPECT_NEAR(at.x, cell.x, 1e-4f);
      EXPECT_NEAR(at.z, cell.z, 1e-4f);
      EXPECT_NEAR(at.y, 0.03f, 1e-4f) << "on the road, whatever the machine's lean";
      columnChanges += machine.Position().x != last.x ? 1 : 0;
      rowChanges += machine.Position().y != last.y ? 1 : 0;
      last = machine.Position();
    }
  }
  EXPECT_GE(columnChanges, 4);
  EXPECT_GE(rowChanges, 10);
  const engine::MeshRenderer* outline = Part(machine, "Target/Outline").Object().GetComponent<engine::MeshRenderer>();
  EXPECT_TRUE(outline->SharedMaterial()->onTop) << "neither the machine nor the character hides it";
  EXPECT_TRUE(outline->SharedMaterial()->unlit);
  // Past the work area it goes.
  run.RunToFinish();
  run.Step();
  EXPECT_FALSE(target.Object().ActiveInHierarchy());
}

}  // namespace
