// A level changes only its Field's values over a field's whole look, so the loader lets
// it share the field's built objects but its root. Loaded that way or built whole, the
// content must give the same templates, problems and warnings, in the same order: the
// shipped content, hand-made faults in a level, and a storm of corrupted files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "engine/content/ComponentType.h"
#include "engine/content/FieldDesc.h"
#include "engine/core/Color.h"
#include "engine/render/Mesh.h"
#include "game/GameContent.h"

namespace {

struct File {
  std::string path;
  std::string text;
  bool scene = false;
};

std::vector<File> ShippedFiles() {
  const std::filesystem::path root = content_fixtures::ShippedContent();
  std::vector<File> files;
  std::string text;
  engine::ReadTextFile(root / "scene.json", text);
  files.push_back({"content/scene.json", text, true});
  for (const char* folder : {"templates", "levels"}) {
    std::vector<std::filesystem::path> paths;
    for (const auto& item : std::filesystem::directory_iterator(root / folder)) paths.push_back(item.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
      engine::ReadTextFile(path, text);
      files.push_back({std::string("content/") + folder + "/" + path.filename().string(), text, false});
    }
  }
  return files;
}

std::string ValueText(const std::any& value) {
  if (!value.has_value()) return "-";
  if (const auto* v = std::any_cast<std::int32_t>(&value)) return std::to_string(*v);
  if (const auto* v = std::any_cast<float>(&value)) return std::to_string(*v);
  if (const auto* v = std::any_cast<bool>(&value)) return *v ? "true" : "false";
  if (const auto* v = std::any_cast<std::string>(&value)) return '"' + *v + '"';
  if (const auto* v = std::any_cast<engine::Color>(&value))
    return std::to_string(v->r) + "," + std::to_string(v->g) + "," + std::to_string(v->b) + "," + std::to_string(v->a);
  if (const auto* v = std::any_cast<std::vector<std::int32_t>>(&value)) {
    std::string text;
    for (std::int32_t i : *v) text += std::to_string(i) + ",";
    return text;
  }
  // A mesh by its size and place (each load makes its own), merged ones too.
  std::ostringstream out;
  if (const auto* v = std::any_cast<std::shared_ptr<const engine::Mesh>>(&value); v != nullptr && *v)
    out << "mesh of " << (*v)->Vertices().size() << " vertices, " << (*v)->Indices().size() << " indices about "
        << (*v)->Bounds().center.x << "," << (*v)->Bounds().center.y << "," << (*v)->Bounds().center.z;
  return out.str().empty() ? value.type().name() : out.str();
}

// Everything a template holds that a copy of it is made from. Where each component was
// copied from and each value written are the load's notes for its problems, which are
// compared on their own: a shared level's parts are its base's, notes included.
std::string Describe(const engine::Template& t) {
  std::ostringstream out;
  out << t.Name() << " from " << t.File() << ", " << t.Objects().size() << " objects\n";
  for (const engine::PreparedObject& object : t.Objects()) {
    out << object.name << " '" << object.path << "' under " << object.parent << " at " << object.position.x << ","
        << object.position.y << "," << object.position.z << " turned " << object.rotation.w << "," << object.rotation.x
        << " scaled " << object.scale.x << (object.active ? "" : " off") << "\n";
    for (const engine::PreparedComponent& component : object.components) {
      out << "  " << component.type->Name() << "\n";
      for (const engine::PreparedField& field : component.fields) {
        out << "    " << field.desc->Name() << " = " << ValueText(field.value) << " names";
        for (const std::string& name : field.names) out << " " << name;
        out << " objects";
        for (int index : field.objects) out << " " << index;
        out << "\n";
      }
    }
  }
  if (const auto& bounds = t.WrittenRenderBounds())
    out << "bounds " << bounds->center.x << "," << bounds->center.y << "," << bounds->center.z << " extents "
        << bounds->extents.x << "," << bounds->extents.y << "," << bounds->extents.z << "\n";
  return out.str();
}

struct Loaded {
  std::unique_ptr<game::GameContent> content = std::make_unique<game::GameContent>();
  bool built = false;
  std::vector<std::string> problems, warnings, templates;
  int sharing = 0;  // templates that share their base's objects
};

Loaded Load(const std::vector<File>& files, bool share) {
  Loaded loaded;
  engine::ContentLibrary& library = loaded.content->Library();
  library.ShareUnchangedObjects(share);
  for (const File& file : files)
    if (file.scene)
      library.AddSceneFile(file.path, file.text);
    else
      library.AddTemplateFile(file.path, file.text);
  loaded.built = library.Build();
  for (const auto& p : library.Problems()) loaded.problems.push_back(p.ToString());
  for (const auto& w : library.Warnings()) loaded.warnings.push_back(w.ToString());
  for (const std::string& name : library.TemplateNames()) {
    const engine::Template* t = library.FindTemplate(name);
    loaded.templates.push_back(Describe(*t));
    loaded.sharing += t->SharedBase() != nullptr ? 1 : 0;
  }
  if (const engine::Template* scene = library.SceneTemplate()) loaded.templates.push_back(Describe(*scene));
  return loaded;
}

// Loads files both ways and expects the same of both; returns the shared load.
Loaded ExpectTheSameBothWays(const std::vector<File>& files) {
  Loaded shared = Load(files, true);
  const Loaded whole = Load(files, false);
  EXPECT_EQ(whole.sharing, 0);
  EXPECT_EQ(shared.built, whole.built);
  EXPECT_EQ(shared.problems, whole.problems);
  EXPECT_EQ(shared.warnings, whole.warnings);
  EXPECT_EQ(shared.templates.size(), whole.templates.size());
  for (std::size_t i = 0; i < std::min(shared.templates.size(), whole.templates.size()); ++i)
    EXPECT_EQ(shared.templates[i], whole.templates[i]);
  return shared;
}

File& FileNamed(std::vector<File>& files, const std::string& path) {
  for (File& file : files)
    if (file.path == path) return file;
  ADD_FAILURE() << "no file " << path;
  return files.front();
}

TEST(SharedLevelTemplates, TheShippedLevelsShareTheirFieldsAndLoadAsIfBuiltWhole) {
  const Loaded shared = ExpectTheSameBothWays(ShippedFiles());
  EXPECT_TRUE(shared.built);
  EXPECT_EQ(shared.sharing, 23) << "every level changes only its Field's values";
  // A copy of a level is the whole field with the level's own values on its root.
  const engine::Template* level = shared.content->Library().FindTemplate("level05");
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->SharedBase(), nullptr);
  EXPECT_EQ(level->SharedBase()->Name(), "field_desert");
  EXPECT_EQ(level->Objects().size(), level->SharedBase()->Objects().size());
  EXPECT_EQ(level->Objects().front().name, "level05");
  EXPECT_EQ(&level->Objects()[1], &level->SharedBase()->Objects()[1]);
}

// What a level's file may get wrong while it still only changes values: each fault
// is reported as when the level was built whole, and a level that writes more than
// values (a look on its root, a child) or that another extends is built whole.
TEST(SharedLevelTemplates, ALevelsFaultsAreReportedAsWhenItWasBuiltWhole) {
  struct Case {
    const char* what;
    std::string level02;    // content/levels/level02.json
    std::string problem;    // a line the load must report ("" for none)
    bool shares;            // level02 shares its field's objects
    std::string extraFile;  // another template, extending level02, when not empty
  };
  const std::string head = R"({"extends": "field_candy", "components": {"Field": {"Length": 60, "_values": [16, 1],)";
  const std::vector<Case> cases = {
      {"a value of the wrong type", head + R"("Next": "level03", "SkipRows": "many"}}})",
       "content/levels/level02.json: Field.SkipRows:", true, ""},
      {"a next level that does not exist", head + R"("Next": "level99"}}})",
       "content/levels/level02.json: Field.Next: no template named 'level99'", true, ""},
      {"a length the field's checks refuse", R"({"extends": "field_candy", "components": {"Field": {"Length": -4,
         "_values": [16], "Next": "level03"}}})",
       "content/levels/level02.json: Field.Length: expected from 0 to", true, ""},
      {"an unknown field", head + R"("Next": "level03", "Lenght": 3}}})",
       "content/levels/level02.json: Field.Lenght: unknown field", false, ""},
      {"a look of its own on the root", head + R"("Next": "level03"}, "MeshRenderer": {"color": "#ff0000"}}})", "",
       false, ""},
      {"a child of its own", head + R"("Next": "level03"}}, "children": [{"name": "Extra"}]})", "", false, ""},
      {"a level that another extends", head + R"("Next": "level03"}}})", "", false,
       R"({"extends": "level02", "components": {"Field": {"Length": 30}}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<File> files = ShippedFiles();
    FileNamed(files, "content/levels/level02.json").text = c.level02;
    if (!c.extraFile.empty()) files.push_back({"content/levels/level02b.json", c.extraFile, false});
    const Loaded shared = ExpectTheSameBothWays(files);
    const engine::Template* level = shared.content->Library().FindTemplate("level02");
    if (c.problem.empty()) {
      EXPECT_TRUE(shared.built) << (shared.problems.empty() ? "" : shared.problems.front());
    } else {
      bool found = false;
      for (const std::string& line : shared.problems) found = found || line.rfind(c.problem, 0) == 0;
      EXPECT_TRUE(found) << c.problem;
    }
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->SharedBase() != nullptr, c.shares);
  }
}

// Corrupted copies of the levels and of the fields they extend, loaded both ways.
TEST(SharedLevelTemplates, CorruptedLevelsAndFieldsLoadAsIfBuiltWhole) {
  const std::vector<File> shipped = ShippedFiles();
  std::vector<std::size_t> targets;
  for (std::size_t i = 0; i < shipped.size(); ++i)
    if (shipped[i].path.find("/levels/") != std::string::npos || shipped[i].path.find("/field_") != std::string::npos)
      targets.push_back(i);
  std::mt19937 random(20261225);
  auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  // Each mutant changes one token of a file where a level's or a field's values are.
  static const char* const kTokens[] = {"\"Next\": \"nowhere\", ",
                                        "\"Length\": -1, ",
                                        "\"SkipRows\": true, ",
                                        "\"Lenght\": 1, ",
                                        "\"Field\": 3, ",
                                        "\"MeshRenderer\": {}, ",
                                        "\"Sky\": {\"zenith\": 1}, ",
                                        "[",
                                        "}"};
  int refused = 0;
  for (int i = 0; i < 30; ++i) {
    std::vector<File> files = shipped;
    File& target = files[targets[pick(targets.size())]];
    std::size_t at = target.text.find('{', pick(target.text.size()));
    if (at == std::string::npos) at = 0;
    target.text.insert(at + 1, kTokens[pick(std::size(kTokens))]);
    SCOPED_TRACE(target.path + " mutant " + std::to_string(i));
    refused += ExpectTheSameBothWays(files).built ? 0 : 1;
  }
  EXPECT_GT(refused, 5) << "the mutants reached the checks";
}

}  // namespace
