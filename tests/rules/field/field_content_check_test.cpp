#include <gtest/gtest.h>

#include <string>

#include "ContentFixtures.h"
#include "game/GameContent.h"

namespace {

// The loader refuses a field template whose masks cannot serve a row that needs one:
// a row after the run-up (16 to Length + 14) that SkipRows lets through, or any such
// row with randomOrder. Templates that never need a mask load without one.
TEST(FieldContentCheck, MasksMustServeEveryPatternRow) {
  struct Case {
    const char* values;
    bool refused;
  };
  const Case cases[] = {
      {R"("_values": [], "Length": 10, "SkipRows": 0)", false},
      {R"("_values": [], "Length": 10, "SkipRows": -1)", false},
      {R"("_values": [], "Length": 1, "SkipRows": 1)", false},                       // no row after the run-up
      {R"("_values": [], "Length": 3, "SkipRows": 3)", false},                       // rows 16, 17: no multiple of 3
      {R"("_values": [], "Length": 4, "SkipRows": 3)", true},                        // row 18
      {R"("_values": [], "Length": 2, "SkipRows": -3)", true},                       // row 16 is no multiple of 3
      {R"("_values": [], "Length": 10, "SkipRows": 0, "randomOrder": true)", true},  // every row draws
      {R"("Length": 10, "SkipRows": 1, "_values": [0])", false},                     // a solid mask is a mask
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    game::GameContent content;
    content_fixtures::AddFixtureTree(content.Library(), "base");
    content.Library().AddTemplateFile(
        "t/check.json", std::string(R"({ "extends": "field_base", "components": { "Field": { )") + c.values + " } } }");
    EXPECT_EQ(!content.Library().Build(), c.refused) << content.ProblemText();
    if (c.refused) {
      EXPECT_EQ(content.ProblemText().rfind("t/check.json: Field._values: no row masks", 0), 0u);
    }
  }
}

// A road is built whole when its level starts: a length or a rail start that would
// build more rows than the limit is refused with one line, not built until memory runs out.
TEST(FieldContentCheck, TheRoadsRowsAreBounded) {
  struct Case {
    const char* values;
    const char* line;  // nullptr: loads
  };
  const Case cases[] = {
      {R"("Length": 2147483647)", "t/check.json: Field.Length: expected from 0 to 10000 rows, not 2147483647"},
      {R"("Length": 10001)", "t/check.json: Field.Length: expected from 0 to 10000 rows, not 10001"},
      {R"("Length": -1)", "t/check.json: Field.Length: expected from 0 to 10000 rows, not -1"},
      {R"("Length": 10000)", nullptr},
      {R"("rewindRow": -2147483648)",
       "t/check.json: Field.rewindRow: expected -10000 or more (the rails begin 10 rows before it), not -2147483648"},
      {R"("rewindRow": -10000)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    game::GameContent content;
    content_fixtures::AddFixtureTree(content.Library(), "base");
    content.Library().AddTemplateFile(
        "t/check.json", std::string(R"({ "extends": "field_base", "components": { "Field": { )") + c.values + " } } }");
    EXPECT_EQ(content.Library().Build(), c.line == nullptr);
    EXPECT_EQ(content.ProblemText(), c.line != nullptr ? std::string(c.line) + "\n" : "");
  }
}

// The cell size comes from the road block's mesh: a road block without one is refused.
TEST(FieldContentCheck, TheRoadBlockMustGiveACellSize) {
  game::GameContent content;
  content_fixtures::AddFixtureTree(content.Library(), "base");
  content.Library().AddTemplateFile("t/bare_block.json", R"({ "components": { "RoadBlock": {} } })");
  content.Library().AddTemplateFile(
      "t/check.json", R"({ "extends": "field_base", "components": { "Field": { "RoadBlock": "bare_block" } } })");
  EXPECT_FALSE(content.Library().Build());
  EXPECT_EQ(content.ProblemText(),
            "t/check.json: Field.RoadBlock: template 'bare_block' has no renderer whose mesh has a width and a length "
            "to take the cell size from\n");
}

}  // namespace
