#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "TestWorld.h"
#include "engine/scene/Transform.h"
#include "game/GameContent.h"
#include "rules/field/Field.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using testing_support::TestWorld;

// A field built from the fixture base (2 x 1 x 2 road blocks) with the given Field
// values laid over it. The content outlives the world, whose scene points into it.
class FieldFixture {
 public:
  explicit FieldFixture(const std::string& fieldValues, std::uint64_t seed = 1) : world_(seed) {
    content_fixtures::AddFixtureTree(content_.Library(), "base");
    content_.Library().AddTemplateFile(
        "t/probe_level.json", R"({ "extends": "field_base", "components": { "Field": )" + fieldValues + " } }");
    EXPECT_TRUE(content_.Library().Build()) << content_.ProblemText();
    field_ = engine::TemplateRef<Field>(content_.Library().FindTemplate("probe_level")).Instantiate(world_.GetScene());
  }

  Field& Built() {
    field_->Init();
    return *field_;
  }
  TestWorld& World() { return world_; }

  // One row as text, leftmost column first: '#' road block, '.' hole, 'F' finish,
  // 'o' anything else, ' ' off the road.
  std::string Row(int row) const {
    std::string text;
    for (int c = -2; c <= 2; ++c) {
      const Vec2 cell(static_cast<float>(c), static_cast<float>(row));
      const auto it = field_->Road().find(cell);
      SceneObject* object = field_->GetObjectByGridPos(cell);
      if (it == field_->Road().end())
        text += ' ';
      else if (object == nullptr)
        text += '.';
      else if (object == field_->FinishObject())
        text += 'F';
      else if (object->Name() == "RoadBlock")
        text += '#';
      else
        text += 'o';
    }
    return text;
  }
  std::vector<std::string> Rows(int from, int to) const {
    std::vector<std::string> rows;
    for (int r = from; r <= to; ++r) rows.push_back(Row(r));
    return rows;
  }
  // The field's children called name, by their world z in rows.
  std::vector<SceneObject*> Children(const std::string& name) const {
    std::vector<SceneObject*> found;
    for (engine::Transform* child : field_->GetTransform().Children())
      if (child->Object().Name() == name) found.push_back(&child->Object());
    return found;
  }

 private:
  game::GameContent content_;
  TestWorld world_;
  Field* field_ = nullptr;
};

std::vector<std::string> Repeat(const std::string& row, int count) { return std::vector<std::string>(count, row); }

TEST(FieldLayout, FiftyRowsFromRunUpToRails) {
  FieldFixture fixture(R"({ "Length": 50, "SkipRows": 1, "_values": [4] })");
  Field& field = fixture.Built();

  EXPECT_EQ(field.Length, 71);
  EXPECT_EQ(fixture.Row(-101), "     ");
  EXPECT_EQ(fixture.Rows(-100, 15), Repeat("#####", 116));
  EXPECT_EQ(fixture.Rows(16, 64), Repeat("##.##", 49));
  EXPECT_EQ(fixture.Rows(65, 69), Repeat("#####", 5));
  EXPECT_EQ(fixture.Row(70), "FFFFF");
  EXPECT_EQ(fixture.Rows(71, 100), Repeat("#####", 30));
  EXPECT_EQ(fixture.Row(101), "     ");
  EXPECT_EQ(field.HolesTotal(), 49);

  // Cells stand at (column * sx, 0, row * sz) with the road block's 2 x 2 footprint.
  EXPECT_EQ(field.BlockSize().Size(), Vec3(2, 1, 2));
  EXPECT_EQ(field.GetObjectByGridPos({-2, 3})->GetTransform().Position(), Vec3(-4, 0, 6));
  EXPECT_EQ(field.BlockWorldPosition({1, 3}), Vec3(2, 0, 6));
  EXPECT_EQ(field.FinishObject()->GetTransform().Position(), Vec3(0, 0, 140));
  EXPECT_EQ(field.FinishObject()->GetTransform().Parent(), &field.GetTransform());

  // Kerbs beside every built row (-100 to 100) except the finish row; rails from
  // rewindRow - 10 = -40 to Length + 19 = 90, raised and outside the kerbs.
  const std::vector<SceneObject*> sides = fixture.Children("SideBlock");
  ASSERT_EQ(sides.size(), 2u * 200);
  EXPECT_EQ(sides[0]->GetTransform().Position(), Vec3(-6, 0, -200));
  EXPECT_EQ(sides[1]->GetTransform().Position(), Vec3(6, 0, -200));
  const std::vector<SceneObject*> rails = fixture.Children("Rail");
  ASSERT_EQ(rails.size(), 2u * 131);
  EXPECT_EQ(rails.front()->GetTransform().Position(), Vec3(-7.5f, 5, -80));
  EXPECT_EQ(rails.back()->GetTransform().Position(), Vec3(7.5f, 5, 180));
}

TEST(FieldLayout, SkipRowsSpacesThePatternRows) {
  struct Case {
    int skipRows;
    int holes;
    std::vector<std::string> rows16to22;  // with masks [1, 2, 4] in list order
  };
  const Case cases[] = {
      {3, 16, {"#####", "#####", ".####", "#####", "#####", "#.###", "#####"}},
      {-3, 33, {".####", "#.###", "#####", "##.##", ".####", "#####", "#.###"}},
      {1, 49, {".####", "#.###", "##.##", ".####", "#.###", "##.##", ".####"}},
      {-1, 0, Repeat("#####", 7)},
      {0, 0, Repeat("#####", 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("SkipRows " + std::to_string(c.skipRows));
    FieldFixture fixture(R"({ "Length": 50, "_values": [1, 2, 4], "SkipRows": )" + std::to_string(c.skipRows) + " }");
    Field& field = fixture.Built();
    EXPECT_EQ(fixture.Rows(16, 22), c.rows16to22);
    EXPECT_EQ(field.HolesTotal(), c.holes);
    EXPECT_EQ(fixture.World().Log().Texts(engine::LogLevel::Info).back(), "Total holes " + std::to_string(c.holes));
  }
}

TEST(FieldLayout, MasksTakenInListOrder) {
  {
    SCOPED_TRACE("[1, 16]: leftmost and rightmost by turns, leftmost first");
    FieldFixture fixture(R"({ "Length": 50, "SkipRows": 1, "_values": [1, 16] })");
    fixture.Built();
    for (int r = 16; r <= 64; ++r) EXPECT_EQ(fixture.Row(r), r % 2 == 0 ? ".####" : "####.") << r;
  }
  {
    SCOPED_TRACE("a mask of 0 is a solid row that still uses its turn");
    FieldFixture fixture(R"({ "Length": 6, "SkipRows": 1, "_values": [0, 4] })");
    EXPECT_EQ(fixture.Built().HolesTotal(), 2);
    EXPECT_EQ(fixture.Rows(16, 20), (std::vector<std::string>{"#####", "##.##", "#####", "##.##", "#####"}));
  }
  {
    SCOPED_TRACE("bits with no column (5 and up, 8 included) never make a hole");
    FieldFixture fixture(R"({ "Length": 4, "SkipRows": 1, "_values": [260, 32, 256] })");
    EXPECT_EQ(fixture.Built().HolesTotal(), 1);
    EXPECT_EQ(fixture.Rows(16, 18), (std::vector<std::string>{"##.##", "#####", "#####"}));
  }
}

// A random mask is drawn for every row after the run-up, whether SkipRows lets the
// row take it or not: with one seed, the rows both spacings share get the same masks.
TEST(FieldLayout, RandomOrderDrawsForEveryRow) {
  // One world at a time: the game's random source is the running engine's.
  auto rows = [](int skipRows, std::uint64_t seed) {
    FieldFixture fixture(R"({ "randomOrder": true, "Length": 60, "_values": [1, 2, 4, 8, 16], "SkipRows": )" +
                             std::to_string(skipRows) + " }",
                         seed);
    fixture.Built();
    return fixture.Rows(16, 74);
  };
  const std::vector<std::string> everyRow = rows(1, 7);
  const std::vector<std::string> evenRows = rows(2, 7);
  for (std::size_t i = 0; i < everyRow.size(); ++i) {
    const int r = 16 + static_cast<int>(i);
    EXPECT_EQ(evenRows[i], r % 2 == 0 ? everyRow[i] : "#####") << r;
    EXPECT_EQ(std::count(everyRow[i].begin(), everyRow[i].end(), '.'), 1) << r;
  }
  EXPECT_NE(rows(1, 8), everyRow);
}

TEST(FieldLayout, GridQueries) {
  FieldFixture fixture(R"({ "Length": 10, "SkipRows": 1, "_values": [4] })");
  Field& field = fixture.Built();
  EXPECT_EQ(field.GetObjectByGridPos({0, 20}), nullptr);    // a hole
  EXPECT_EQ(field.GetObjectByGridPos({3, 20}), nullptr);    // off the road sideways
  EXPECT_EQ(field.GetObjectByGridPos({0, 2000}), nullptr);  // past the end
  EXPECT_EQ(field.GetObjectByGridPos({0.5f, 3}), nullptr);  // keys compare exactly
  SceneObject* solid = field.GetObjectByGridPos({0, 3});
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(field.GetObjectByGridPos({-0.0f, 3}), solid);  // -0 is the centre column too

  SceneObject& blob = fixture.World().Create("Blob");
  field.SetBlockAt({0, 20}, &blob);
  EXPECT_EQ(field.GetObjectByGridPos({0, 20}), &blob);
  EXPECT_EQ(fixture.Row(20), "##o##");
  // A blob that is gone reads as a hole again.
  fixture.World().GetScene().Destroy(blob);
  fixture.World().Step();
  EXPECT_EQ(field.GetObjectByGridPos({0, 20}), nullptr);
}

TEST(FieldLayout, OneHoleLinePerHoleInBuildingOrderThenTheTotal) {
  FieldFixture fixture(R"({ "Length": 3, "SkipRows": 1, "_values": [5, 16] })");
  fixture.World().Log().Clear();
  fixture.Built();
  // The start-up in between finds or creates the singletons it hands the level to.
  std::vector<std::string> roadLines;
  for (const std::string& line : fixture.World().Log().Texts(engine::LogLevel::Info))
    if (line.rfind("Hole @ ", 0) == 0 || line.rfind("Total holes ", 0) == 0) roadLines.push_back(line);
  EXPECT_EQ(roadLines, (std::vector<std::string>{"Hole @ 16", "Hole @ 16", "Hole @ 17", "Total holes 3"}));
}

TEST(FieldLayout, NoHolesMakesTheProgressNotANumber) {
  FieldFixture fixture(R"({ "Length": 10, "SkipRows": 0, "_values": [4] })");
  EXPECT_TRUE(std::isnan(fixture.Built().Progress()));
}

}  // namespace
