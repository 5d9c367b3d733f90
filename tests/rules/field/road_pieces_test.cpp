#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "TestWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RendererGrid.h"
#include "engine/scene/Transform.h"
#include "game/GameContent.h"
#include "rules/field/Field.h"
#include "rules/field/RoadPieces.h"

namespace {

using testing_support::TestWorld;

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

// A level of the fixture base built in a world of its own, with `ahead` of its road's
// pieces made beforehand as an end screen makes them (none, some, all), then adopted.
// `placement` is written on the level's root ("" for none); `moved`, the field is moved
// after its copy is made and before its road is laid.
class BuiltRoad {
 public:
  BuiltRoad(const std::string& fieldValues, std::size_t ahead, const std::string& placement = "", bool moved = false) {
    content_fixtures::AddFixtureTree(content_.Library(), "base");
    content_.Library().AddTemplateFile(
        "t/probe_level.json",
        R"({ "extends": "field_base", )" + placement + R"( "components": { "Field": )" + fieldValues + " } }");
    EXPECT_TRUE(content_.Library().Build()) << content_.ProblemText();
    const engine::TemplateRef<Field> level(content_.Library().FindTemplate("probe_level"));
    if (ahead > 0) {
      pieces_.Begin(world_.GetScene(), level);
      pieces_.LayMore(ahead);
      if (ahead == kAll) pieces_.LayMore(ahead);  // with every piece made, the road grid
      world_.Step();                              // made, asleep: nothing wakes, nothing is filed to be drawn
      EXPECT_EQ(world_.GetScene().FindObjectsOfType<engine::MeshRenderer>().size(), 0u);
    }
    const std::size_t filedBefore = engine::RendererGrid::Instance().Size();
    field_ = level.Instantiate(world_.GetScene());
    if (moved) field_->GetTransform().SetLocalPosition(engine::Vec3(0.25f, 0.0f, 3.0f));
    field_->UsePiecesLaidAhead(ahead > 0 ? &pieces_ : nullptr);
    field_->Init();
    field_->UsePiecesLaidAhead(nullptr);
    taken_ = pieces_.Taken();
    planned_ = pieces_.Planned();
    pieces_.Clear();
    filed_ = engine::RendererGrid::Instance().Size() - filedBefore;
    world_.Step(2);  // what was not taken is destroyed, then freed
  }

  // The field's children, one line each: name, world and local placement, world
  // matrix, switched on, drawn, to the bit.
  std::vector<std::string> Children() const {
    std::vector<std::string> lines;
    auto add = [](std::string& line, std::initializer_list<float> values) {
      for (const float v : values) {
        char number[32];
        std::snprintf(number, sizeof number, " %a", static_cast<double>(v));
        line += number;
      }
      line += " |";
    };
    for (engine::Transform* child : field_->GetTransform().Children()) {
      std::string line = child->Object().Name();
      const engine::Vec3 p = child->Position(), lp = child->LocalPosition();
      const engine::Quat q = child->Rotation(), lq = child->LocalRotation();
      const engine::Vec3 s = child->LossyScale(), ls = child->LocalScale();
      add(line, {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z});
      add(line, {lp.x, lp.y, lp.z, lq.w, lq.x, lq.y, lq.z, ls.x, ls.y, ls.z});
      for (int column = 0; column < 4; ++column) {
        const engine::Vec4 c = child->LocalToWorld()[column];
        add(line, {c.x, c.y, c.z, c.w});
      }
      const auto* renderer = child->Object().GetComponent<engine::MeshRenderer>();
      char tail[64];
      std::snprintf(tail, sizeof tail, " %d %p", child->Object().ActiveInHierarchy() ? 1 : 0,
                    renderer != nullptr ? static_cast<const void*>(renderer->GetMesh().get()) : nullptr);
      lines.emplace_back(line + tail);
    }
    return lines;
  }
  // The road grid as text, row by row: '#' a block, '.' a hole.
  std::string Grid() const {
    std::string text;
    for (int row = -100; row < field_->Length + 31; ++row)
      for (int column = -2; column <= 2; ++column) {
        const auto it = field_->Road().find(engine::Vec2(static_cast<float>(column), static_cast<float>(row)));
        text += it == field_->Road().end() ? ' ' : it->second.Get() == nullptr ? '.' : '#';
      }
    return text;
  }
  // The road grid's cells in the order the map holds them (its buckets, made ahead or not).
  std::vector<engine::Vec2> GridOrder() const {
    std::vector<engine::Vec2> cells;
    for (const auto& [cell, object] : field_->Road()) cells.push_back(cell);
    return cells;
  }

  Field& Built() { return *field_; }
  TestWorld& World() { return world_; }
  std::size_t Taken() const { return taken_; }
  std::size_t Planned() const { return planned_; }
  std::size_t Filed() const { return filed_; }

 private:
  game::GameContent content_;
  TestWorld world_;
  RoadPieces pieces_;
  Field* field_ = nullptr;
  std::size_t taken_ = 0, planned_ = 0, filed_ = 0;
};

// However much of the road was made ahead, the field is laid the same: the same
// children in the same order and places, the same grid, every renderer filed once,
// and nothing left over once the holes' blocks are thrown away. With all of it made
// ahead, the field makes nothing but the finish: every planned piece is taken but the
// holes' blocks. A row of five holes, rows drawn at random and a level whose field
// stands moved, turned and scaled are among the cases; a field moved after its copy was
// made (not where its pieces were placed for) takes none of them.
TEST(RoadPieces, ARoadMadeAheadIsLaidAsOneMadeAtTheBuild) {
  struct Case {
    const char* values;
    std::size_t ahead;
    const char* placement = "";
    bool moved = false;
  };
  const char* const kTurned = R"("position": [1.5, 0.25, -7], "rotation": [0, 33, 0], "scale": [1.1, 0.9, 1.3],)";
  const Case cases[] = {
      {R"({ "Length": 12, "SkipRows": 1, "_values": [1, 2, 31, 0, 12] })", kAll},
      {R"({ "Length": 12, "SkipRows": 1, "_values": [1, 2, 31, 0, 12] })", 37},
      {R"({ "Length": 20, "SkipRows": 2, "randomOrder": true, "_values": [3, 8, 31, 0] })", kAll},
      {R"({ "Length": 20, "SkipRows": 2, "randomOrder": true, "_values": [3, 8, 31, 0] })", 500},
      {R"({ "Length": 12, "SkipRows": 1, "_values": [1, 2, 31, 0, 12] })", kAll, kTurned},
      {R"({ "Length": 12, "SkipRows": 1, "_values": [1, 2, 31, 0, 12] })", kAll, kTurned, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.values) + " ahead " + std::to_string(c.ahead) + " " + c.placement +
                 (c.moved ? " moved" : ""));
    BuiltRoad fresh(c.values, 0, c.placement, c.moved);
    BuiltRoad adopted(c.values, c.ahead, c.placement, c.moved);
    EXPECT_EQ(adopted.Children(), fresh.Children());
    EXPECT_EQ(adopted.Grid(), fresh.Grid());
    EXPECT_EQ(adopted.GridOrder(), fresh.GridOrder());
    EXPECT_EQ(adopted.Built().HolesTotal(), fresh.Built().HolesTotal());
    EXPECT_EQ(adopted.Filed(), fresh.Filed());
    EXPECT_EQ(adopted.World().GetScene().ObjectCount(), fresh.World().GetScene().ObjectCount());
    EXPECT_GT(adopted.Planned(), 0u);
    if (c.moved)
      EXPECT_EQ(adopted.Taken(), 0u);
    else if (c.ahead == kAll)
      EXPECT_EQ(adopted.Taken(), adopted.Planned() - static_cast<std::size_t>(adopted.Built().HolesTotal()));
    else
      EXPECT_LE(adopted.Taken(), c.ahead);
  }
}

}  // namespace
