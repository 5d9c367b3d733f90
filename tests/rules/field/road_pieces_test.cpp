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
class BuiltRoad {
 public:
  BuiltRoad(const std::string& fieldValues, std::size_t ahead) {
    content_fixtures::AddFixtureTree(content_.Library(), "base");
    content_.Library().AddTemplateFile(
        "t/probe_level.json", R"({ "extends": "field_base", "components": { "Field": )" + fieldValues + " } }");
    EXPECT_TRUE(content_.Library().Build()) << content_.ProblemText();
    const engine::TemplateRef<Field> level(content_.Library().FindTemplate("probe_level"));
    if (ahead > 0) {
      pieces_.Begin(world_.GetScene(), level);
      pieces_.LayMore(ahead);
      world_.Step();  // made, asleep: nothing wakes, nothing is filed to be drawn
      EXPECT_EQ(world_.GetScene().FindObjectsOfType<engine::MeshRenderer>().size(), 0u);
    }
    const std::size_t filedBefore = engine::RendererGrid::Instance().Size();
    field_ = level.Instantiate(world_.GetScene());
    field_->UsePiecesLaidAhead(ahead > 0 ? &pieces_ : nullptr);
    field_->Init();
    field_->UsePiecesLaidAhead(nullptr);
    taken_ = pieces_.Taken();
    planned_ = pieces_.Planned();
    pieces_.Clear();
    filed_ = engine::RendererGrid::Instance().Size() - filedBefore;
    world_.Step(2);  // what was not taken is destroyed, then freed
  }

  // The field's children, one line each: name, world placement, switched on, drawn.
  std::vector<std::string> Children() const {
    std::vector<std::string> lines;
    for (engine::Transform* child : field_->GetTransform().Children()) {
      const engine::Vec3 p = child->Position();
      const engine::Quat q = child->Rotation();
      const engine::Vec3 s = child->LossyScale();
      const auto* renderer = child->Object().GetComponent<engine::MeshRenderer>();
      char line[256];
      std::snprintf(line, sizeof line, "%s %a %a %a | %a %a %a %a | %a %a %a | %d %p", child->Object().Name().c_str(),
                    p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z, child->Object().ActiveInHierarchy() ? 1 : 0,
                    renderer != nullptr ? static_cast<const void*>(renderer->GetMesh().get()) : nullptr);
      lines.emplace_back(line);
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
// holes' blocks. A row of five holes and rows drawn at random are among the cases.
TEST(RoadPieces, ARoadMadeAheadIsLaidAsOneMadeAtTheBuild) {
  struct Case {
    const char* values;
    std::size_t ahead;
  };
  const Case cases[] = {
      {R"({ "Length": 12, "SkipRows": 1, "_values": [1, 2, 31, 0, 12] })", kAll},
      {R"({ "Length": 12, "SkipRows": 1, "_values": [1, 2, 31, 0, 12] })", 37},
      {R"({ "Length": 20, "SkipRows": 2, "randomOrder": true, "_values": [3, 8, 31, 0] })", kAll},
      {R"({ "Length": 20, "SkipRows": 2, "randomOrder": true, "_values": [3, 8, 31, 0] })", 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.values) + " ahead " + std::to_string(c.ahead));
    BuiltRoad fresh(c.values, 0);
    BuiltRoad adopted(c.values, c.ahead);
    EXPECT_EQ(adopted.Children(), fresh.Children());
    EXPECT_EQ(adopted.Grid(), fresh.Grid());
    EXPECT_EQ(adopted.Built().HolesTotal(), fresh.Built().HolesTotal());
    EXPECT_EQ(adopted.Filed(), fresh.Filed());
    EXPECT_EQ(adopted.World().GetScene().ObjectCount(), fresh.World().GetScene().ObjectCount());
    EXPECT_GT(adopted.Planned(), 0u);
    if (c.ahead == kAll)
      EXPECT_EQ(adopted.Taken(), adopted.Planned() - static_cast<std::size_t>(adopted.Built().HolesTotal()));
    else
      EXPECT_LE(adopted.Taken(), c.ahead);
  }
}

}  // namespace
