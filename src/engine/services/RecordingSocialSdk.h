#pragma once

#include <vector>

#include "engine/core/Callback.h"
#include "engine/services/ServiceEventLog.h"
#include "engine/services/SocialSdk.h"

namespace engine {

// The social-network service the game ships with: it writes each call down and sends
// nothing. By default an initialisation completes at once (its callback runs inside
// Init); with Completion::OnRequest it stays pending until CompleteInit, the way a
// real service answers later.
class RecordingSocialSdk final : public SocialSdk {
 public:
  enum class Completion { Immediate, OnRequest };

  explicit RecordingSocialSdk(ServiceEventLog& events, Completion completion = Completion::Immediate)
      : events_(events), completion_(completion) {}

  void Init() override;
  void Init(Callback<> onInitialized) override;
  bool IsInitialized() override;
  void ActivateApp() override;

  void SetCompletion(Completion completion) { completion_ = completion; }
  // Completes a pending initialisation: marks the service initialised and runs the
  // callbacks handed to Init so far, once each.
  void CompleteInit();
  std::size_t PendingCallbacks() const { return pending_.size(); }

 private:
  ServiceEventLog& events_;
  Completion completion_;
  bool initialized_ = false;
  std::vector<Callback<>> pending_;
};

}  // namespace engine
