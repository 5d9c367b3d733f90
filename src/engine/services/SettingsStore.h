#pragma once

#include <string>
#include <string_view>

namespace engine {

// Saved settings: string keys and string values that survive restarts. Each set is
// saved at once. Desktop and headless runs keep them in a file (FileSettingsStore);
// the web build will keep them in localStorage behind this same interface.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  // The value saved under key, or an empty string when there is none.
  virtual std::string GetString(std::string_view key) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
};

}  // namespace engine
