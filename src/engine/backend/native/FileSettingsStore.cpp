#include "engine/backend/native/FileSettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/backend/native/AtomicFile.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// Reads the whole file. Returns false with errno's reason when it exists but cannot
// be read; `missing` is set when it does not exist at all.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text, bool& missing, std::string& reason) {
  missing = false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    // No file, or a missing directory on its path: nothing saved yet.
    missing = errno == ENOENT || errno == ENOTDIR;
    reason = std::strerror(errno);
    return false;
  }
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  if (failed) reason = std::strerror(errno);
  std::fclose(file);
  return !failed;
}

// "20260131T120000Z"
std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path path) : path_(std::move(path)) { Load(); }

bool FileSettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string FileSettingsStore::GetString(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() ? it->second : std::string();
}

void FileSettingsStore::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;  // nothing changes on disk
  values_.insert_or_assign(std::string(key), std::string(value));
  Save();
}

void FileSettingsStore::Load() {
  std::string text;
  bool missing = false;
  std::string reason;
  if (!ReadWholeFile(path_, text, missing, reason)) {
    if (!missing) SetAside("it cannot be read (" + reason + ")");
    return;  // a first start has no file yet
  }
  const json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    SetAside("it is not a JSON object");
    return;
  }
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [key, value] : parsed.items()) {
    if (!value.is_string()) {
      SetAside("the value of \"" + key + "\" is not a string");
      return;
    }
    values.emplace(key, value.get<std::string>());
  }
  values_ = std::move(values);
}

void FileSettingsStore::SetAside(const std::string& reason) {
  const std::string base = path_.string() + ".corrupt-" + UtcStamp();
  std::filesystem::path aside = base;
  std::error_code ec;
  // Two bad files in the same second must not overwrite one another.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
    aside = base + "-" + std::to_string(n);
  const bool moved = std::rename(path_.c_str(), aside.c_str()) == 0;
  const int renameError = errno;
  if (moved) {
    Log::Warning("settings: " + path_.string() + " was set aside as " + aside.string() + " because " + reason +
                 "; starting with empty settings");
    return;
  }
  // The bad file stays where it is, so it must not be overwritten either.
  savesToFile_ = false;
  Log::Warning("settings: " + path_.string() + " is unusable because " + reason + " and cannot be set aside (" +
               std::strerror(renameError) + "); starting with empty settings, kept in memory for this run");
}

void FileSettingsStore::Save() {
  if (!savesToFile_) return;
  json object = json::object();
  for (const auto& [key, value] : values_) object[key] = value;
  // Invalid UTF-8 in a value is replaced rather than thrown on: a save never fails the frame.
  const std::string text = object.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

  std::string error;
  std::error_code ec;
  const std::filesystem::path dir = path_.parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create " + dir.string() + ": " + ec.message();
  } else if (WriteFileAtomically(path_, text, error)) {
    return;
  }
  savesToFile_ = false;
  Log::Warning("settings: cannot save " + path_.string() + " (" + error +
               "); settings are kept in memory for the rest of this run");
}

}  // namespace engine
