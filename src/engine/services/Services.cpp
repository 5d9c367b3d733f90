/*
 * Each accessor checks the installed set anew and falls back to the matching default when its
 * entry is null. The defaults are built together on first need and then shared, so what they have
 * stored or counted is still there after another service was installed for a while.
 */
#include "engine/services/Services.h"

#include "engine/services/MemorySettingsStore.h"
#include "engine/services/NullUuidGenerator.h"
#include "engine/services/RecordingAnalyticsSdk.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/RecordingSocialSdk.h"
#include "engine/services/ServiceEventLog.h"

namespace engine {

// Starts with null entries, so the defaults answer until something is installed.
ServiceSet Services::installed_;

namespace {

struct Defaults {
  MemorySettingsStore settings;
  NullUuidGenerator uuid;
  // Must stay above analytics and social: members are built in declaration order, and both keep a
  // reference to it.
  ServiceEventLog events;
  RecordingAnalyticsSdk analytics{events};
  RecordingSocialSdk social{events};
  RecordingVibration vibration;
  RecordingAudio audio;
  NoStorePage store;
};

Defaults& GetDefaults() {
  // A function-local static is built on the first call, so the defaults do not depend on the
  // initialisation order of other globals.
  static Defaults defaults;
  return defaults;
}

}  // namespace

SettingsStore& Services::Settings() {
  return installed_.settings != nullptr ? *installed_.settings : GetDefaults().settings;
}

UuidGenerator& Services::Uuid() { return installed_.uuid != nullptr ? *installed_.uuid : GetDefaults().uuid; }

AnalyticsSdk& Services::Analytics() {
  return installed_.analytics != nullptr ? *installed_.analytics : GetDefaults().analytics;
}

SocialSdk& Services::Social() { return installed_.social != nullptr ? *installed_.social : GetDefaults().social; }

}  // namespace engine

namespace engine {

Vibration& Services::Vibration() {
  return installed_.vibration != nullptr ? *installed_.vibration : GetDefaults().vibration;
}

Audio& Services::Audio() { return installed_.audio != nullptr ? *installed_.audio : GetDefaults().audio; }

}  // namespace engine

namespace engine {

StorePage& Services::StorePage() { return installed_.store != nullptr ? *installed_.store : GetDefaults().store; }

}  // namespace engine
