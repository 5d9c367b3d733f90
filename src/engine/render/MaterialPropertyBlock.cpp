#include "engine/render/MaterialPropertyBlock.h"

#include <algorithm>

namespace engine {

void MaterialPropertyBlock::SetVector(std::string_view name, Vec4 value) {
  auto found = std::find_if(vectors_.begin(), vectors_.end(), [&](const auto& entry) { return entry.first == name; });
  if (found != vectors_.end())
    found->second = value;
  else
    vectors_.emplace_back(std::string(name), value);
}

std::optional<Vec4> MaterialPropertyBlock::GetVector(std::string_view name) const {
  auto found = std::find_if(vectors_.begin(), vectors_.end(), [&](const auto& entry) { return entry.first == name; });
  if (found == vectors_.end()) return std::nullopt;
  return found->second;
}

}  // namespace engine
