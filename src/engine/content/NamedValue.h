#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/content/Json.h"

namespace engine {

// Reads an enumeration written by name in a content file ("circle").
template <class E, class Names>
bool ReadNamedValue(const Json& json, E& out, const Names& names) {
  if (!json.is_string()) return false;
  const std::string text = json.get<std::string>();
  for (const auto& [name, value] : names) {
    if (text != name) continue;
    out = value;
    return true;
  }
  return false;
}

}  // namespace engine
