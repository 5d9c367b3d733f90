/*
 * Lookups take the string_view straight to the map; a key saved with an empty value reads like a
 * missing one, and only HasKey tells them apart.
 */
#include "engine/services/MemorySettingsStore.h"

namespace engine {

bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string MemorySettingsStore::GetString(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() ? it->second : std::string();
}

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

}  // namespace engine
