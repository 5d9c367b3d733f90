#include "rules/integrations/ThirdPartyIntegrations.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"

namespace Brenvik {

using engine::Services;

namespace {

// An install id as the game writes one: 32 hexadecimal digits in groups of 8, 4, 4, 4
// and 12 joined by hyphens (upper case read as well), and not the nil UUID, which a
// device without a random source hands out.
bool IsInstallId(const std::string& text) {
  if (text.size() != 36) return false;
  bool allZero = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
      continue;
    }
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
    allZero = allZero && c == '0';
  }
  return !allZero;
}

}  // namespace

engine::Ref<ThirdPartyIntegrations> ThirdPartyIntegrations::s_instance;

void ThirdPartyIntegrations::Awake() {
  Object().MarkPersistent();

  ThirdPartyIntegrations* first = s_instance.Get();
  if (first == nullptr || first->Object().IsBeingDestroyed()) {
    s_instance = this;
  } else {
    // It goes at the end of the frame; the start-up below still runs once.
    Object().GetScene().Destroy(Object());
  }

  m_uuid = GetOrGenerateUUID();

  engine::SocialSdk& social = Services::Social();
  social.Init();
  if (social.IsInitialized()) {
    social.ActivateApp();
  } else {
    social.Init(ActivationCallback(m_startupCallback));
  }

  engine::AnalyticsSdk& analytics = Services::Analytics();
  analytics.SetCustomUserId(m_uuid);
  analytics.Init();
}

void ThirdPartyIntegrations::OnApplicationPause(bool paused) {
  if (paused) return;
  engine::SocialSdk& social = Services::Social();
  if (social.IsInitialized()) {
    social.ActivateApp();
  } else {
    social.Init(ActivationCallback(m_resumeCallback));
  }
}

std::string ThirdPartyIntegrations::GetOrGenerateUUID() {
  engine::SettingsStore& settings = Services::Settings();
  if (settings.HasKey(kUuidKey)) {
    std::string saved = settings.GetString(kUuidKey);
    if (IsInstallId(saved)) return saved;
    // Damaged, or the nil id an older build saved: this install gets a real one now.
    engine::Log::Warning("integrations: the saved UUID is not an install id; a new one replaces it");
  }
  std::string uuid = Services::Uuid().NewUuid();
  // An id that is no real one (no random source) serves this run and is not saved, so
  // a later start can still make a lasting one.
  if (IsInstallId(uuid)) settings.SetString(kUuidKey, uuid);
  return uuid;
}

const engine::Callback<>& ThirdPartyIntegrations::ActivationCallback(engine::Callback<>& slot) {
  // Not bound to this object: the service may complete after a second copy has gone,
  // and the activation belongs to the app, not to the copy that asked.
  if (!slot.IsSet()) slot = engine::Callback<>::Free(&ReportActivation);
  return slot;
}

void ThirdPartyIntegrations::ReportActivation() { Services::Social().ActivateApp(); }

}  // namespace Brenvik
