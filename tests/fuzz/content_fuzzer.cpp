// libFuzzer target: one content file's text through the real loader, then the road.
//
// An input is a template name on its first line and a file's text after it:
//
//   level01
//   { "extends": "field_base", "components": { "Field": { "Length": 40 } } }
//
// The text replaces the shipped file of that name (levels/, templates/, or "scene" for
// scene.json), or joins the shipped tree as a new template when no file has the name.
// The whole tree is built as the game builds it; when that succeeds, the road of the
// named level (level01 when the name is no level) is laid out as at a level's start.
// Refusals are fine; a crash, a sanitizer report, a leak or a hang is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/ContentDirectory.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Log.h"
#include "game/GameContent.h"
#include "rules/field/Field.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"

namespace {

struct ShippedFile {
  std::string path;  // as problems name it
  std::string name;  // the template's name: the file's stem, or "scene"
  std::string text;
  bool scene = false;
};

// The shipped tree, read once: every input replaces or adds one file.
const std::vector<ShippedFile>& Shipped() {
  static const std::vector<ShippedFile> files = [] {
    std::vector<ShippedFile> read;
    const std::filesystem::path root = ROADFILL_CONTENT_DIR;
    std::string text;
    if (engine::ReadTextFile(root / "scene.json", text)) read.push_back({"content/scene.json", "scene", text, true});
    for (const char* folder : {"templates", "levels"}) {
      std::vector<std::filesystem::path> paths;
      for (const auto& item : std::filesystem::directory_iterator(root / folder)) paths.push_back(item.path());
      std::sort(paths.begin(), paths.end());
      for (const auto& path : paths)
        if (engine::ReadTextFile(path, text))
          read.push_back(
              {std::string("content/") + folder + "/" + path.filename().string(), path.stem().string(), text, false});
    }
    return read;
  }();
  return files;
}

// A name the loader would take from a file's stem; anything else stands for a new level.
std::string NameFrom(std::string_view line) {
  if (line.empty() || line.size() > 40) return "fuzz_level";
  for (char c : line)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return "fuzz_level";
  return std::string(line);
}

void ResetStaticRecords() {
  Tools::SingletonRecords::ResetAllForTests();
  Tools::Pauser::ResetIdsForTests();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);  // the road build's info lines are noise here
  Shipped();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string name = NameFrom(input.substr(0, newline));
  const std::string_view text = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  game::GameContent content;
  bool replaced = false;
  for (const ShippedFile& file : Shipped()) {
    const bool mine = file.name == name;
    replaced = replaced || mine;
    const std::string_view fileText = mine ? text : std::string_view(file.text);
    if (file.scene)
      content.Library().AddSceneFile(file.path, fileText);
    else
      content.Library().AddTemplateFile(file.path, fileText);
  }
  if (!replaced) content.Library().AddTemplateFile("fuzz/" + name + ".json", text);
  if (!content.Library().Build()) {
    if (content.Problems().empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }

  engine::TemplateRef<Field> level(content.Library().FindTemplate(name));
  if (!level.IsSet() || level.Get()->RootComponent(typeid(Field)) == nullptr)
    level = engine::TemplateRef<Field>(content.Library().FindTemplate("level01"));
  if (!level.IsSet() || level.Get()->RootComponent(typeid(Field)) == nullptr) return 0;
  ResetStaticRecords();
  {
    engine::Engine engine(1);
    Field* field = level.Instantiate(engine.GetScene());
    if (field != nullptr) field->LayOutRoad();
  }
  ResetStaticRecords();
  return 0;
}
