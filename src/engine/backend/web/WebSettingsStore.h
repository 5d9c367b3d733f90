#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/services/SettingsStore.h"

namespace engine {

// Saved settings in the browser's localStorage, each key under "roadfill." so the
// game's keys never meet another page's on the same origin. Every set is written at
// once, so a closed tab loses nothing.
//
// Where localStorage is missing or refuses (a sandboxed ad frame, storage turned off,
// the quota full) one warning says so and the values live in memory for the rest of
// the visit: the game plays on, it only forgets them at the next visit.
class WebSettingsStore final : public SettingsStore {
 public:
  static constexpr const char* kKeyPrefix = "roadfill.";

  WebSettingsStore();

  bool HasKey(std::string_view key) const override;
  std::string GetString(std::string_view key) const override;
  void SetString(std::string_view key, std::string_view value) override;

  // False once the store has given up on localStorage.
  bool SavesToStorage() const { return savesToStorage_; }

 private:
  void GiveUpStorage(const char* why);

  // What this visit has set, so reads agree with writes even without storage.
  std::map<std::string, std::string, std::less<>> written_;
  bool savesToStorage_ = true;
};

}  // namespace engine
