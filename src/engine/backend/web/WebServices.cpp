/*
 * Hands ScopedServices the addresses of this object's own members, so the object must stay where
 * it was built.
 */
#include "engine/backend/web/WebServices.h"

namespace engine {

WebServices::WebServices()
    : installed_({.settings = &settings_,
                  .uuid = &uuid_,
                  .analytics = &analytics_,
                  .social = &social_,
                  .vibration = &haptics_,
                  .audio = &audio_,
                  .store = &store_}) {}

}  // namespace engine
