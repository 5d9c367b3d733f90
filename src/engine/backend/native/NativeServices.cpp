#include "engine/backend/native/NativeServices.h"

#include <system_error>

#include "engine/backend/native/FileSettingsStore.h"
#include "engine/backend/native/UserSettingsDirectory.h"
#include "engine/services/MemorySettingsStore.h"

namespace engine {

namespace {

std::unique_ptr<SettingsStore> MakeSettings(const std::filesystem::path& dir) {
  if (dir.empty()) return std::make_unique<MemorySettingsStore>();
  return std::make_unique<FileSettingsStore>(dir / FileSettingsStore::kFileName);
}

}  // namespace

NativeServices::NativeServices(const std::filesystem::path& dir)
    : settings_(MakeSettings(dir)), installed_({settings_.get(), &uuid_, &analytics_, &social_}) {
  if (dir.empty()) return;
  // The events file may be written before the first setting is; a failure here shows
  // up later as the stores' own single warnings.
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  events_.SetFile((dir / kEventsFileName).string());
}

std::unique_ptr<NativeServices> NativeServices::ForUser() {
  return std::make_unique<NativeServices>(UserSettingsDirectory());
}

}  // namespace engine
