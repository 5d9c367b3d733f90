#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "game/GameContent.h"

namespace {

using content_fixtures::AddFixtureTree;
using content_fixtures::ReadFixture;

struct BrokenCase {
  const char* file;  // in fixtures/broken/
  bool isScene;      // replaces the good scene; otherwise added as one more template
  const char* line;  // the one problem line expected
};

// Each broken fixture beside a good content tree gives exactly one problem line that
// names the file, the object path and the field.
const BrokenCase kBroken[] = {
    {"malformed_json.json", false,
     "broken/malformed_json.json: malformed JSON at line 3, column 44: syntax error while parsing object key - "
     "unexpected '}'; expected string literal"},
    {"duplicate_key.json", false,
     "broken/duplicate_key.json: malformed JSON: key \"Length\" appears twice in one object"},
    {"unknown_component.json", false, "broken/unknown_component.json: Extra: Sparkle: unknown component type"},
    {"unknown_field.json", false, "broken/unknown_field.json: Field.Lenght: unknown field"},
    {"values_not_integers.json", false,
     "broken/values_not_integers.json: Field._values: expected an array of integers"},
    {"random_order_not_bool.json", false,
     "broken/random_order_not_bool.json: Field.randomOrder: expected true or false"},
    {"scene_without_first_field.json", true,
     "broken/scene_without_first_field.json: Level: Level._firstField: required template is not set"},
    {"field_without_road_block.json", false,
     "broken/field_without_road_block.json: Field.RoadBlock: required template is not set"},
    {"next_to_nothing.json", false, "broken/next_to_nothing.json: Field.Next: no template named 'level99'"},
    {"machine_path_to_nothing.json", false,
     "broken/machine_path_to_nothing.json: Field._machine: no object at 'Machin'"},
    {"machine_without_machine.json", false,
     "broken/machine_without_machine.json: Field._machine: object '.' has no Machine component"},
    {"road_block_wrong_type.json", false,
     "broken/road_block_wrong_type.json: Field.RoadBlock: template 'side_block' has no RoadBlock component on its "
     "root"},
    {"no_masks.json", false,
     "broken/no_masks.json: Field._values: no row masks, but rows 16 to 24 need one (Length 10, SkipRows 1)"},
    {"extends_missing.json", false, "broken/extends_missing.json: extends: no template named 'field_bsae'"},
    {"extends_itself.json", false,
     "broken/extends_itself.json: extends: 'extends_itself' extends itself (through a chain of extends)"},
    {"unknown_mesh_shape.json", false,
     "broken/unknown_mesh_shape.json: Body: MeshRenderer.mesh: unknown mesh shape 'cube' (shapes: box, roundedBox, "
     "cylinder, sphere, capsule, cone, torus, dome, disc)"},
};

TEST(ContentProblems, EachBrokenFileGivesOneLineNamingFileObjectAndField) {
  for (const BrokenCase& c : kBroken) {
    SCOPED_TRACE(c.file);
    game::GameContent content;
    AddFixtureTree(content.Library(), "base", !c.isScene);
    const std::string path = std::string("broken/") + c.file;
    if (c.isScene)
      content.Library().AddSceneFile(path, ReadFixture(path));
    else
      content.Library().AddTemplateFile(path, ReadFixture(path));
    EXPECT_FALSE(content.Library().Build());
    EXPECT_EQ(content.ProblemText(), std::string(c.line) + "\n");
  }
}

TEST(ContentProblems, TheGoodTreeBuildsWithoutProblems) {
  game::GameContent content;
  AddFixtureTree(content.Library(), "base");
  EXPECT_TRUE(content.Library().Build()) << content.ProblemText();
  EXPECT_NE(content.Library().SceneTemplate(), nullptr);
  EXPECT_NE(content.Library().FindTemplate("a"), nullptr);
}

// Files that name a template which failed to parse get no problem of their own: the
// one line about the broken file is the whole story.
TEST(ContentProblems, ABrokenBaseIsReportedOnceNotByEveryLevelBuiltOnIt) {
  game::GameContent content;
  content.Library().AddTemplateFile("t/field_base.json", "{ \"components\": ");
  content.Library().AddTemplateFile("t/a.json", R"({ "extends": "field_base" })");
  content.Library().AddTemplateFile("t/b.json",
                                    R"({ "extends": "field_base", "components": {"Field": {"Next": "a"}} })");
  EXPECT_FALSE(content.Library().Build());
  ASSERT_EQ(content.Problems().size(), 1u) << content.ProblemText();
  EXPECT_EQ(content.Problems()[0].file, "t/field_base.json");
}

// A mistake in a base that every level copies is the base's, reported once at its
// file; a level that makes a mistake of its own over the base is reported at the level.
TEST(ContentProblems, AMistakeInABaseIsReportedOnceAtTheBaseNotAtEveryLevelCopyingIt) {
  struct Case {
    const char* from;  // in the fixture field_base
    const char* to;
    const char* lines;
  };
  const Case cases[] = {
      {R"("Rail": "rail", )", "", "base/templates/field_base.json: Field.Rail: required template is not set\n"},
      {R"("Length": 10)", R"("Length": 10, "rewindRow": -20000)",
       "base/templates/field_base.json: Field.rewindRow: expected -10000 or more (the rails begin 10 rows before it), "
       "not -20000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    game::GameContent content;
    content.Library().AddSceneFile("base/scene.json", ReadFixture("base/scene.json"));
    for (const char* folder : {"templates", "levels"})
      for (const auto& item : std::filesystem::directory_iterator(content_fixtures::FixturePath("base") / folder)) {
        const std::string name = std::string("base/") + folder + "/" + item.path().filename().string();
        std::string text = ReadFixture(name);
        if (item.path().filename() == "field_base.json") {
          const std::size_t at = text.find(c.from);
          ASSERT_NE(at, std::string::npos);
          text.replace(at, std::string(c.from).size(), c.to);
        }
        content.Library().AddTemplateFile(name, text);
      }
    EXPECT_FALSE(content.Library().Build());
    EXPECT_EQ(content.ProblemText(), c.lines);
  }
  // A level overriding the base's good value with a bad one of its own: its mistake.
  game::GameContent content;
  AddFixtureTree(content.Library(), "base");
  content.Library().AddTemplateFile(
      "t/d.json", R"({ "extends": "field_base", "components": { "Field": { "rewindRow": -20000 } } })");
  EXPECT_FALSE(content.Library().Build());
  EXPECT_EQ(content.ProblemText(),
            "t/d.json: Field.rewindRow: expected -10000 or more (the rails begin 10 rows before it), not -20000\n");
}

TEST(ContentProblems, AMissingContentFolderIsAProblemNotACrash) {
  game::GameContent content;
  EXPECT_FALSE(content.Load(content_fixtures::FixturePath("no_such_tree")));
  EXPECT_NE(content.ProblemText().find("scene.json: cannot read the scene file"), std::string::npos);
}

}  // namespace
