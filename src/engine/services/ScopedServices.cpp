/*
 * Overlays the non-null entries on a copy of the installed set, because Install replaces
 * everything, and reinstalls the saved set on destruction. If an outer scope closed first, the
 * inner one would then put the outer's services back.
 */
#include "engine/services/ScopedServices.h"

namespace engine {

ScopedServices::ScopedServices(const ServiceSet& services) : previous_(Services::Installed()) {
  ServiceSet next = previous_;
  if (services.settings != nullptr) next.settings = services.settings;
  if (services.uuid != nullptr) next.uuid = services.uuid;
  if (services.analytics != nullptr) next.analytics = services.analytics;
  if (services.social != nullptr) next.social = services.social;
  if (services.vibration != nullptr) next.vibration = services.vibration;
  if (services.audio != nullptr) next.audio = services.audio;
  if (services.store != nullptr) next.store = services.store;
  Services::Install(next);
}

ScopedServices::~ScopedServices() { Services::Install(previous_); }

}  // namespace engine
