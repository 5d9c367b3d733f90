/*
 * Keeps properties in a small vector searched from the front; since SetVector overwrites a
 * matching name before it would append, each name is held once and GetVector's first match is its
 * only one.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

void MaterialPropertyBlock::SetVector(std::string_view name, Vec4 value) {
  for (auto& [key, stored] : vectors_) {
    if (key != name) continue;
    stored = value;
    return;
  }
  vectors_.emplace_back(std::string(name), value);
}

bool MaterialPropertyBlock::GetVector(std::string_view name, Vec4& value) const {
  for (const auto& [key, stored] : vectors_) {
    if (key != name) continue;
    value = stored;
    return true;
  }
  return false;
}

}  // namespace engine
