#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Brenvik {

// Starts the analytics and social-network services when the app starts, with the
// install's anonymous user id (the saved setting "UUID"), and tells the social
// service of every return from the background.
//
// The saved id is used when it is one (36 characters: hexadecimal groups of 8, 4, 4, 4
// and 12, not the nil UUID); anything else saved under "UUID" is replaced by a new id,
// with a warning. A new id is saved only when it is a real one: a generator with no
// random source (the nil UUID) serves the run without fixing that id for good.
//
// Not a Tools::Singleton: it keeps its own instance and never creates one. A second
// copy in the scene still runs the whole start-up once, then destroys its object.
class ThirdPartyIntegrations final : public engine::Behaviour {
 public:
  static constexpr const char* kUuidKey = "UUID";

  void Awake() override;
  void OnApplicationPause(bool paused) override;

  // Test harness only: forget the instance, as in a fresh process.
  static void ResetForTests() { s_instance = nullptr; }

 private:
  std::string GetOrGenerateUUID();
  // The completion callback kept in slot, made on first use.
  static const engine::Callback<>& ActivationCallback(engine::Callback<>& slot);
  static void ReportActivation();

  static engine::Ref<ThirdPartyIntegrations> s_instance;
  std::string m_uuid;
  engine::Callback<> m_startupCallback;
  engine::Callback<> m_resumeCallback;
};

}  // namespace Brenvik
