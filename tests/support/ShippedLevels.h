#pragma once

// The shipped levels one at a time: each file as it ships, but with no next level, so
// played as the first level of the chain it is the whole game (every level plays it
// again). Tests and benchmarks replace level01 with one of these.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentDirectory.h"
#include "engine/content/Json.h"

namespace shipped_levels {

struct ShippedLevel {
  std::string name;  // the file's name without .json: "level07"
  int length = 0;    // its Field's Length
  std::string text;  // the file with "Next": null
};

// The levels of the content tree at root, by name; a file that is no template with a
// Field is left out.
inline std::vector<ShippedLevel> AloneInTheChain(const std::filesystem::path& root) {
  std::vector<ShippedLevel> levels;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root / "levels", error)) {
    if (entry.path().extension() != ".json") continue;
    std::string text;
    if (!engine::ReadTextFile(entry.path(), text)) continue;
    engine::Json json = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object() || !json["components"].is_object() || !json["components"]["Field"].is_object()) continue;
    engine::Json& field = json["components"]["Field"];
    ShippedLevel level{entry.path().stem().string(), 0, {}};
    if (field.contains("Length") && field["Length"].is_number_integer()) level.length = field["Length"].get<int>();
    field["Next"] = nullptr;
    level.text = json.dump();
    levels.push_back(std::move(level));
  }
  std::sort(levels.begin(), levels.end(), [](const ShippedLevel& a, const ShippedLevel& b) { return a.name < b.name; });
  return levels;
}

// The longest of them (the first by name among equals).
inline ShippedLevel Longest(const std::filesystem::path& root) {
  const std::vector<ShippedLevel> levels = AloneInTheChain(root);
  const auto longest = std::max_element(
      levels.begin(), levels.end(), [](const ShippedLevel& a, const ShippedLevel& b) { return a.length < b.length; });
  return longest != levels.end() ? *longest : ShippedLevel{};
}

}  // namespace shipped_levels
