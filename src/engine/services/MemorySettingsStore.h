#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/services/SettingsStore.h"

namespace engine {

// Settings that live for the run only: the default when no backend has installed a
// store, and the store of headless runs that were given no settings directory.
class MemorySettingsStore : public SettingsStore {
 public:
  bool HasKey(std::string_view key) const override;
  std::string GetString(std::string_view key) const override;
  void SetString(std::string_view key, std::string_view value) override;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
