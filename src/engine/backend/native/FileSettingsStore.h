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
// Each key is read on its own. A key whose value is not a string (or not valid UTF-8)
// is dropped and the rest kept; the file as it was is then moved aside once to
// "<name>.corrupt-<UTC time>" and the kept values written anew, with one warning
// naming the dropped keys and both paths. A file that is no JSON object, or that is not
// a regular file or holds more than kMaxReadFileBytes (engine/files/BoundedFileRead.h),
// is moved aside whole (unread in the second case) and the game goes on with empty
// settings. Nothing is lost and nothing here can stop a start. If the file cannot be
// written, one warning says so and the values stay in memory for the rest of the run.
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
  // The whole file is unusable: it goes aside, the store starts empty.
  void SetAside(const std::string& reason);
  // Some keys were dropped: the file goes aside, the kept values are saved anew.
  void KeepAsideAndRewrite(const std::string& what);
  // Renames the file to a free "<name>.corrupt-<time>"; the new path, or why not.
  bool MoveAside(std::string& asideOrError);
  void Save();

  std::filesystem::path path_;
  std::map<std::string, std::string, std::less<>> values_;
  bool savesToFile_ = true;
};

}  // namespace engine
