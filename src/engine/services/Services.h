#pragma once

#include "engine/services/AnalyticsSdk.h"
#include "engine/services/Audio.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/SocialSdk.h"
#include "engine/services/StorePage.h"
#include "engine/services/UuidGenerator.h"
#include "engine/services/Vibration.h"

namespace engine {

// The services a device may lack, as one set of non-owned pointers. A null entry
// stands for the default: settings in memory, the nil-UUID stand-in, and the
// recording analytics and social services (log only), a vibration motor that
// only counts its calls, a sound output that only counts its requests, and no store
// page.
struct ServiceSet {
  SettingsStore* settings = nullptr;
  UuidGenerator* uuid = nullptr;
  AnalyticsSdk* analytics = nullptr;
  SocialSdk* social = nullptr;
  Vibration* vibration = nullptr;
  Audio* audio = nullptr;
  StorePage* store = nullptr;
};

// Where game code reaches the services, at the point of use: Services::Settings(),
// asked each time, never kept. Backends and tests install their own with
// ScopedServices; whoever installs a service keeps it alive while it is installed.
class Services {
 public:
  static SettingsStore& Settings();
  static UuidGenerator& Uuid();
  static AnalyticsSdk& Analytics();
  static SocialSdk& Social();
  // Named as the types they return; qualified, since in here the names are the functions.
  static engine::Vibration& Vibration();
  static engine::Audio& Audio();
  static engine::StorePage& StorePage();

  // What is installed now (null entries: the defaults).
  static ServiceSet Installed() { return installed_; }
  // Replaces the whole set; null entries go back to the defaults.
  static void Install(const ServiceSet& services) { installed_ = services; }

 private:
  static ServiceSet installed_;
};

}  // namespace engine
