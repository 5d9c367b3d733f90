// libFuzzer target: a whole content tree as the game boots it, with several files
// changed at once and references rewired, then played by the bot.
//
// An input is lines of two kinds, in any order:
//
//   ~ fx_short_dust blob          every JSON string "fx_short_dust" in the tree reads "blob"
//   = level02                     the lines after it, up to the next "= " line, are the
//   { "extends": "field_base" }   new text of level02 ("scene" is scene.json; a name
//                                 the tree lacks joins it as a new level file)
//
// The tree (the shipped one with these changes) is written to a scratch folder and
// checked as `roadfill lint` checks it, then booted from there exactly as
// `roadfill sim --content DIR` boots it. A refusal is fine and must say why; lint and
// the boot must agree; a tree that is accepted must then play: the bot plays 15 s of
// game time. (A tree lint warns is too big for a phone, a road of 40,000 objects and
// more, is booted but not played: it is slow by design, not a fault.) A crash, a
// sanitizer report, a leak or a hang is a fault: what loads must run.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentDirectory.h"
#include "engine/core/Log.h"
#include "game/GameContent.h"
#include "players/Bot.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "rules/integrations/ThirdPartyIntegrations.h"
#include "shell/headless/GameSession.h"

namespace {

// 15 s of game time: the level is built and the bot plays most of the first one.
constexpr int kFrames = 150;
constexpr double kFrameTime = 0.1;

// The shipped tree, read once: relative path -> text.
const std::map<std::string, std::string>& Shipped() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> read;
    const std::filesystem::path root = ROADFILL_CONTENT_DIR;
    std::string text;
    if (engine::ReadTextFile(root / "scene.json", text)) read["scene.json"] = text;
    for (const char* folder : {"templates", "levels"})
      for (const auto& item : std::filesystem::directory_iterator(root / folder))
        if (engine::ReadTextFile(item.path(), text))
          read[std::string(folder) + "/" + item.path().filename().string()] = text;
    return read;
  }();
  return files;
}

const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "roadfill-tree-fuzz-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) __builtin_trap();
    return std::filesystem::path(name.data());
  }();
  return dir;
}

// A file name the loader would take from a stem; anything else is no file.
bool IsName(std::string_view name) {
  if (name.empty() || name.size() > 40) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Where the file of a template name lives in the tree.
std::string PathOf(const std::map<std::string, std::string>& tree, const std::string& name) {
  if (name == "scene") return "scene.json";
  for (const char* folder : {"templates/", "levels/"})
    if (tree.count(folder + name + ".json") != 0) return folder + name + ".json";
  return "levels/" + name + ".json";
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::map<std::string, std::string> TreeFrom(std::string_view input) {
  std::map<std::string, std::string> tree = Shipped();
  std::vector<std::pair<std::string, std::string>> rewires;
  std::string* file = nullptr;
  std::istringstream lines{std::string(input)};
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("= ", 0) == 0) {
      const std::string name = line.substr(2);
      file = IsName(name) ? &(tree[PathOf(tree, name)] = std::string()) : nullptr;
    } else if (line.rfind("~ ", 0) == 0) {
      const std::size_t space = line.find(' ', 2);
      if (space != std::string::npos && space > 2 && space + 1 < line.size() && line.size() < 120)
        rewires.emplace_back(line.substr(2, space - 2), line.substr(space + 1));
    } else if (file != nullptr) {
      *file += line + "\n";
    }
  }
  for (const auto& [from, to] : rewires)
    for (auto& [path, text] : tree) ReplaceAll(text, "\"" + from + "\"", "\"" + to + "\"");
  return tree;
}

void WriteTree(const std::map<std::string, std::string>& tree) {
  const std::filesystem::path& dir = Scratch();
  std::filesystem::remove_all(dir / "templates");
  std::filesystem::remove_all(dir / "levels");
  std::filesystem::create_directories(dir / "templates");
  std::filesystem::create_directories(dir / "levels");
  for (const auto& [path, text] : tree) std::ofstream(dir / path, std::ios::binary) << text;
}

void ResetStaticRecords() {
  Tools::SingletonRecords::ResetAllForTests();
  Tools::Pauser::ResetIdsForTests();
  Brenvik::ThirdPartyIntegrations::ResetForTests();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetMinLevel(engine::LogLevel::Error);  // the run's per-frame lines are noise here
  Shipped();
  Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteTree(TreeFrom(std::string_view(reinterpret_cast<const char*>(data), size)));
  bool accepted = false;
  bool tooBig = false;
  {
    game::GameContent lint;
    accepted = lint.Load(Scratch());
    for (const engine::ContentProblem& warning : lint.Library().Warnings())
      tooBig = tooBig || warning.message.find("60 frames a second") != std::string::npos;
  }
  ResetStaticRecords();
  {
    game::GameSession session({Scratch(), {}, 1, {}});
    std::string problems;
    const bool booted = session.Boot(problems);
    if (booted != accepted) __builtin_trap();  // lint and the game see the same tree
    if (!booted) {
      if (problems.empty()) __builtin_trap();  // a refusal always says why
    } else if (!tooBig) {
      game::Bot bot(session.Pointer(), game::Bot::Options{});
      for (int frame = 0; frame < kFrames; ++frame) {
        bot.BeforeFrame();
        session.Step(kFrameTime);
      }
    }
  }
  ResetStaticRecords();
  return 0;
}
