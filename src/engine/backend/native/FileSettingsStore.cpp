#include "engine/backend/native/FileSettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/backend/native/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/files/BoundedFileRead.h"

namespace engine {

namespace {

using nlohmann::json;

// Each byte that is no part of a valid UTF-8 sequence becomes the escape \u0000, so the
// parser (which refuses invalid UTF-8 anywhere in a file) still reads the rest: inside a
// string the escape marks that one key or value as bad; outside one the file is no JSON.
std::string EscapeInvalidUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = continuation(i + 1) ? 2 : 0;
    } else if (lead >= 0xE0 && lead <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
      const unsigned char second = byte(i + 1);
      // No overlong forms, no surrogate halves.
      length = (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ? 0 : 3;
    } else if (lead >= 0xF0 && lead <= 0xF4 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
      const unsigned char second = byte(i + 1);
      // Nothing overlong, nothing past U+10FFFF.
      length = (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F) ? 0 : 4;
    }
    if (length == 0) {
      out += "\\u0000";
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

// Why a key and its value cannot be kept, or nothing when they can.
std::string BadEntry(const std::string& key, const json& value) {
  if (key.find('\0') != std::string::npos) return "its name is not valid UTF-8";
  if (!value.is_string()) return std::string("its value is ") + value.type_name() + ", not a string";
  if (value.get_ref<const std::string&>().find('\0') != std::string::npos) return "its value is not valid UTF-8";
  return {};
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
  const FileReadResult read = ReadFileBounded(path_, text);
  if (read.status == FileReadStatus::missing) return;  // a first start has no file yet
  if (!read) {
    // A device, a folder or a huge file is moved aside unread: it can never stop a start.
    SetAside("it cannot be read (" + read.reason + ")");
    return;
  }
  // NUL bytes after the text (a file system that padded a file cut short) hide nothing.
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '\0') --end;
  const bool padded = end < text.size();
  text.resize(end);

  const json parsed = json::parse(EscapeInvalidUtf8(text), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    SetAside("it is not a JSON object");
    return;
  }
  // Each key on its own: one bad value costs that key alone, never the install's id.
  std::vector<std::string> dropped;
  for (const auto& [key, value] : parsed.items()) {
    const std::string bad = BadEntry(key, value);
    if (bad.empty()) {
      values_.insert_or_assign(key, value.get<std::string>());
    } else {
      dropped.push_back(json(key).dump(-1, ' ', false, json::error_handler_t::replace) + " (" + bad + ")");
    }
  }
  if (dropped.empty() && !padded) return;
  std::string what;
  for (const std::string& item : dropped) what += (what.empty() ? "dropped " : ", ") + item;
  if (padded) what += std::string(what.empty() ? "" : "; ") + "NUL bytes after its text";
  KeepAsideAndRewrite(what);
}

void FileSettingsStore::KeepAsideAndRewrite(const std::string& what) {
  std::string aside;
  if (!MoveAside(aside)) {
    // The file as it was cannot be kept, so it is not overwritten either.
    savesToFile_ = false;
    Log::Warning("settings: " + path_.string() + ": " + what + "; it cannot be set aside (" + aside +
                 "), so the other values are kept in memory for this run");
    return;
  }
  Log::Warning("settings: " + path_.string() + ": " + what + "; the other values are kept, the file as it was is " +
               aside);
  Save();
}

bool FileSettingsStore::MoveAside(std::string& asideOrError) {
  const std::string base = path_.string() + ".corrupt-" + UtcStamp();
  std::filesystem::path aside = base;
  std::error_code ec;
  // Two bad files in the same second must not overwrite one another.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
    aside = base + "-" + std::to_string(n);
  if (std::rename(path_.c_str(), aside.c_str()) != 0) {
    asideOrError = std::strerror(errno);
    return false;
  }
  asideOrError = aside.string();
  return true;
}

void FileSettingsStore::SetAside(const std::string& reason) {
  std::string aside;
  if (MoveAside(aside)) {
    Log::Warning("settings: " + path_.string() + " was set aside as " + aside + " because " + reason +
                 "; starting with empty settings");
    return;
  }
  // The bad file stays where it is, so it must not be overwritten either.
  savesToFile_ = false;
  Log::Warning("settings: " + path_.string() + " is unusable because " + reason + " and cannot be set aside (" + aside +
               "); starting with empty settings, kept in memory for this run");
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
