#include "engine/backend/web/WebSettingsStore.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace {

// 1 when localStorage takes a write and gives it back; any exception (SecurityError in a
// sandboxed frame, a null storage) counts as no storage.
// clang-format off
EM_JS(int, roadfill_storage_works, (), {
  try {
    var storage = window.localStorage;
    if (!storage) return 0;
    var probe = "roadfill.probe";
    storage.setItem(probe, "1");
    var works = storage.getItem(probe) === "1";
    storage.removeItem(probe);
    return works ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// The value as a malloc'ed UTF-8 string, or 0 when there is none (or storage throws).
// clang-format off
EM_JS(char*, roadfill_storage_get, (const char* key), {
  try {
    var value = window.localStorage.getItem(UTF8ToString(key));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// 1 when stored; 0 when storage refused (quota, security).
// clang-format off
EM_JS(int, roadfill_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

std::string StorageKey(std::string_view key) { return engine::WebSettingsStore::kKeyPrefix + std::string(key); }

}  // namespace

namespace engine {

WebSettingsStore::WebSettingsStore() {
  if (roadfill_storage_works() == 0) GiveUpStorage("localStorage is not available here");
}

bool WebSettingsStore::HasKey(std::string_view key) const {
  if (written_.find(key) != written_.end()) return true;
  if (!savesToStorage_) return false;
  std::unique_ptr<char, decltype(&std::free)> value(roadfill_storage_get(StorageKey(key).c_str()), &std::free);
  return value != nullptr;
}

std::string WebSettingsStore::GetString(std::string_view key) const {
  auto found = written_.find(key);
  if (found != written_.end()) return found->second;
  if (!savesToStorage_) return {};
  std::unique_ptr<char, decltype(&std::free)> value(roadfill_storage_get(StorageKey(key).c_str()), &std::free);
  return value == nullptr ? std::string() : std::string(value.get());
}

void WebSettingsStore::SetString(std::string_view key, std::string_view value) {
  written_.insert_or_assign(std::string(key), std::string(value));
  if (savesToStorage_ && roadfill_storage_set(StorageKey(key).c_str(), std::string(value).c_str()) == 0) {
    GiveUpStorage("localStorage refused a write (full or blocked)");
  }
}

void WebSettingsStore::GiveUpStorage(const char* why) {
  savesToStorage_ = false;
  Log::Warning(std::string("settings: ") + why + "; this visit keeps them in memory only");
}

}  // namespace engine
