#pragma once

#include "engine/backend/web/WebAudio.h"
#include "engine/backend/web/WebSettingsStore.h"
#include "engine/backend/web/WebStorePage.h"
#include "engine/backend/web/WebUuidGenerator.h"
#include "engine/backend/web/WebVibration.h"
#include "engine/services/RecordingAnalyticsSdk.h"
#include "engine/services/RecordingSocialSdk.h"
#include "engine/services/ScopedServices.h"
#include "engine/services/ServiceEventLog.h"

namespace engine {

// The services of the game in a browser, installed for this object's lifetime:
// settings in localStorage, ids from crypto.getRandomValues, navigator.vibrate, sound
// through Web Audio (WebAudio), the recording analytics and social services (to the
// console only: the page sends nothing anywhere), and the store page of the playable
// ad (WebStorePage).
//
// Make it before the engine and let it go after, so the scene never outlives it.
class WebServices {
 public:
  WebServices();

  WebSettingsStore& Settings() { return settings_; }

 private:
  WebSettingsStore settings_;
  WebUuidGenerator uuid_;
  WebVibration haptics_;
  WebAudio audio_;
  WebStorePage store_;
  ServiceEventLog events_;
  RecordingAnalyticsSdk analytics_{events_};
  RecordingSocialSdk social_{events_};
  ScopedServices installed_;  // last: installed once all is built, removed first
};

}  // namespace engine
