// Content written to break the loader (NUL bytes, nesting past the limits, loops of
// links, folders that cannot be walked) is refused with one line each, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "TempDir.h"
#include "engine/content/JsonText.h"
#include "engine/content/TemplateBuilder.h"
#include "game/GameContent.h"

namespace {

using content_fixtures::AddFixtureTree;

struct HostileFile {
  const char* name;
  // A std::string and not a char pointer, because the text may hold NUL bytes.
  std::string text;
  std::string line;  // the one problem expected
};

// Nested(2) gives "[[]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// {"name": "C0", "children": [{"name": "C1", "children": [ ... ]}]}, `depth` objects deep.
std::string NestedChildren(int depth) {
  // One object costs two levels of JSON nesting, its own braces and its children array, so the
  // limit is met at half as many objects.
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"name\":\"C" + std::to_string(i) + "\",\"children\":[";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST(HostileContent, EachFileIsRefusedWithOneLine) {
  // The messages follow the constant but the columns are fixed for a limit of 64. In deep_children
  // 32 objects use up 64 levels in 822 characters, and the next brace is column 823. In deep_value
  // three objects are open when the brackets start at column 41, so the 62nd, at column 102, is
  // level 65. A new limit needs new columns.
  const std::string kLimit = std::to_string(engine::kMaxJsonDepth);
  // The NUL cases pass their length, as a string built from the bare literal would end at the
  // first NUL. The columns count from 1: the closing brace in nul.json is character 27 and the NUL
  // is 28.
  const std::vector<HostileFile> files = {
      {"nul.json", std::string("{ \"extends\": \"field_base\" }\0 garbage that would lint ok", 54),
       "x/nul.json: malformed JSON at line 1, column 28: a NUL byte (the file must be text)"},
      {"nul_in_string.json", std::string("{ \"name\": \"a\0b\" }", 17),
       "x/nul_in_string.json: malformed JSON at line 1, column 13: a NUL byte (the file must be text)"},
      {"deep_value.json",
       "{ \"extends\": \"field_base\",\n  \"components\": { \"Field\": { \"_values\": " + Nested(10000) + " } } }",
       "x/deep_value.json: malformed JSON at line 2, column 102: arrays and objects nested deeper than " + kLimit},
      {"deep_children.json", NestedChildren(3000),
       "x/deep_children.json: malformed JSON at line 1, column 823: arrays and objects nested deeper than " + kLimit},
      // Brackets inside strings are text, not nesting.
      {"brackets_in_strings.json", "{ \"comment\": \"" + Nested(100) + "\", \"name\": 3 }",
       "x/brackets_in_strings.json: name: expected a name without '/'"},
  };
  for (const HostileFile& file : files) {
    SCOPED_TRACE(file.name);
    // New for each file, so problems of one case do not add to the next.
    game::GameContent content;
    // The fixture tree must load without problems of its own, because the whole problem text is
    // compared with one line.
    AddFixtureTree(content.Library(), "base");
    content.Library().AddTemplateFile(std::string("x/") + file.name, file.text);
    EXPECT_FALSE(content.Library().Build());
    EXPECT_EQ(content.ProblemText(), file.line + "\n");
  }
}

TEST(HostileContent, AnExtendsChainPastTheLimitIsRefusedOnceAndBuiltWithoutRecursion) {
  // t0 extends t1 extends ... t2999: far deeper than a recursive build could go.
  game::GameContent content;
  // The last template extends nothing, so the chain has an end and is not mistaken for a loop.
  const int chain = 3000;
  for (int i = 0; i < chain; ++i)
    content.Library().AddTemplateFile(
        "x/t" + std::to_string(i) + ".json",
        i + 1 < chain ? "{ \"extends\": \"t" + std::to_string(i + 1) + "\" }" : std::string("{}"));
  EXPECT_FALSE(content.Library().Build());
  // The text is cut to 2000 characters so that a failure with thousands of problems stays
  // readable.
  ASSERT_EQ(content.Problems().size(), 1u) << content.ProblemText().substr(0, 2000);
  // Counted from the end: t2999 is a chain of 1, t2968 of 32, and t2967 of 33 is the first past
  // the limit of 32. The templates that extend it add no lines. The number in the file name has to
  // change with the limit.
  EXPECT_EQ(content.ProblemText(), "x/t2967.json: extends: more than " +
                                       std::to_string(engine::TemplateBuilder::kMaxExtendsChain) +
                                       " templates in a chain of extends\n");

  // A chain within the limit builds.
  game::GameContent shorter;
  // Exactly as many templates as the limit allows, which pins the edge: 32 build, 33 do not.
  const int allowed = static_cast<int>(engine::TemplateBuilder::kMaxExtendsChain);
  for (int i = 0; i < allowed; ++i)
    shorter.Library().AddTemplateFile(
        "x/t" + std::to_string(i) + ".json",
        i + 1 < allowed ? "{ \"extends\": \"t" + std::to_string(i + 1) + "\" }" : std::string("{}"));
  EXPECT_TRUE(shorter.Library().Build()) << shorter.ProblemText();
}

TEST(HostileContent, ALoopOfExtendsIsReportedOnce) {
  game::GameContent content;
  content.Library().AddTemplateFile("x/a.json", R"({ "extends": "b" })");
  // Here the link is on a child, not on the root, so the loop is found only if children's extends
  // are followed as well.
  content.Library().AddTemplateFile("x/b.json", R"({ "children": [ { "name": "C", "extends": "c" } ] })");
  content.Library().AddTemplateFile("x/c.json", R"({ "extends": "a" })");
  EXPECT_FALSE(content.Library().Build());
  // From a the links go to b, then to c through its child, and c's extends leads back to a. The
  // problem is put on c.json, whose link closes the loop, and a and b stay silent.
  EXPECT_EQ(content.ProblemText(), "x/c.json: extends: 'a' extends itself (through a chain of extends)\n");
}

TEST(HostileContent, TemplatesStackedThroughChildrenArePastTheObjectDepthLimit) {
  // Each template puts the next one 20 objects down: within every file's nesting, but
  // the built trees grow 20 levels a link.
  game::GameContent content;
  const int links = 10;
  for (int i = 0; i < links; ++i) {
    std::string text;
    // Nineteen rounds open an object and an array each, and the innermost object makes 39 levels
    // of JSON, well within the parser's limit.
    for (int d = 0; d < 19; ++d) text += "{\"name\":\"C" + std::to_string(d) + "\",\"children\":[";
    // Next becomes the root of the copy it extends, so a link adds the 19 objects above it. The
    // last template, t9, is 20 objects deep, t8 39, t7 58 and t6 77.
    text += i + 1 < links ? "{\"name\":\"Next\",\"extends\":\"t" + std::to_string(i + 1) + "\"}" : "{\"name\":\"End\"}";
    for (int d = 0; d < 19; ++d) text += "]}";
    content.Library().AddTemplateFile("x/t" + std::to_string(i) + ".json", text);
  }
  EXPECT_FALSE(content.Library().Build());
  // t6 holds 4 x 20 levels: the first past the limit; those built on it say nothing more.
  EXPECT_EQ(content.ProblemText(), "x/t6.json: objects nested more than " +
                                       std::to_string(engine::TemplateBuilder::kMaxObjectDepth) +
                                       " deep (with what extends brings)\n");
}

TEST(HostileContent, ManySiblingsBuildAndKeepTheirNames) {
  game::GameContent content;
  std::string children;
  const int count = 20000;
  // The comma goes before each child but the first, as JSON allows none at the end.
  for (int i = 0; i < count; ++i) children += std::string(i ? "," : "") + "{\"name\":\"S" + std::to_string(i) + "\"}";
  content.Library().AddTemplateFile("x/base.json", "{\"children\":[" + children + "]}");
  // Changing every inherited child in place looks each one up by name.
  content.Library().AddTemplateFile("x/derived.json", "{\"extends\":\"base\",\"children\":[" + children + "]}");
  ASSERT_TRUE(content.Library().Build()) << content.ProblemText().substr(0, 2000);
  const engine::Template* derived = content.Library().FindTemplate("derived");
  ASSERT_NE(derived, nullptr);
  // The root and 20000 children. Had the derived children been added instead of matched by name,
  // there would be 40001 objects.
  ASSERT_EQ(derived->Objects().size(), static_cast<std::size_t>(count + 1));
  // A path leaves out the root's name, and the last child is still the last, so merging kept the
  // order.
  EXPECT_EQ(derived->Objects().back().path, "S" + std::to_string(count - 1));
}

TEST(HostileContent, ASymlinkLoopInTheTemplatesFolderIsAProblemNotACrash) {
  testing_support::TempDir dir;
  const std::filesystem::path root = dir / "tree";
  // Works on a copy, so the link is not created among the fixtures themselves.
  std::filesystem::copy(content_fixtures::FixturePath("base"), root, std::filesystem::copy_options::recursive);
  // A relative link is resolved from the folder it lies in, so this one points at itself.
  std::filesystem::create_symlink("loop.json", root / "templates" / "loop.json");
  game::GameContent content;
  EXPECT_FALSE(content.Load(root));
  // The reason is the operating system's own wording, so the expected text holds only where the
  // system words it this way.
  EXPECT_EQ(content.ProblemText(), (root / "templates" / "loop.json").generic_string() +
                                       ": cannot read the file: Too many levels of symbolic links\n");
}

}  // namespace
