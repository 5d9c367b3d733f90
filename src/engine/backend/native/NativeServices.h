#pragma once

#include <filesystem>
#include <memory>

#include "engine/backend/native/LibuuidGenerator.h"
#include "engine/services/RecordingAnalyticsSdk.h"
#include "engine/services/RecordingSocialSdk.h"
#include "engine/services/ScopedServices.h"
#include "engine/services/ServiceEventLog.h"
#include "engine/services/SettingsStore.h"

namespace engine {

// The services of a desktop or headless run, installed for this object's lifetime:
// settings in <dir>/settings.json, libuuid, and the recording analytics and social
// services, which also append their calls to <dir>/events.jsonl. With an empty dir
// the settings live in memory and the calls go to the log only.
//
// Make it before the engine and let it go after, so the scene never outlives it.
class NativeServices {
 public:
  static constexpr const char* kEventsFileName = "events.jsonl";

  explicit NativeServices(const std::filesystem::path& dir);
  // The user's own directory (UserSettingsDirectory), as the desktop game uses.
  static std::unique_ptr<NativeServices> ForUser();

  SettingsStore& Settings() { return *settings_; }
  ServiceEventLog& Events() { return events_; }
  RecordingSocialSdk& Social() { return social_; }

 private:
  std::unique_ptr<SettingsStore> settings_;
  LibuuidGenerator uuid_;
  ServiceEventLog events_;
  RecordingAnalyticsSdk analytics_{events_};
  RecordingSocialSdk social_{events_};
  ScopedServices installed_;  // last: installed once all is built, removed first
};

}  // namespace engine
