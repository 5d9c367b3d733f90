#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/services/SettingsStore.h"

namespace engine {

// Settings kept in one JSON file (an object of strings), read once when the store is
// made and rewritten atomically on every change.
//
// A file that cannot be read or is not such an object is moved aside to
// "<name>.corrupt-<UTC time>" (nothing is lost), with a warning naming both paths,
// and the game goes on with empty settings. If the file cannot be written, one
// warning says so and the values stay in memory for the rest of the run.
class FileSettingsStore final : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.json";

  explicit FileSettingsStore(std::filesystem::path path);

  bool HasKey(std::string_view key) const override;
  std::string GetString(std::string_view key) const override;
  void SetString(std::string_view key, std::string_view value) override;

  const std::filesystem::path& Path() const { return path_; }
  // False once the store has given up on its file and keeps values in memory only.
  bool SavesToFile() const { return savesToFile_; }

 private:
  void Load();
  void SetAside(const std::string& reason);
  void Save();

  std::filesystem::path path_;
  std::map<std::string, std::string, std::less<>> values_;
  bool savesToFile_ = true;
};

}  // namespace engine
