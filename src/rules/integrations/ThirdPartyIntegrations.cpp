#include "rules/integrations/ThirdPartyIntegrations.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"

namespace Brenvik {

using engine::Services;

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
  if (settings.HasKey(kUuidKey)) return settings.GetString(kUuidKey);
  std::string uuid = Services::Uuid().NewUuid();
  settings.SetString(kUuidKey, uuid);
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
