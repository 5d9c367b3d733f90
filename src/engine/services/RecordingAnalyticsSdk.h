#pragma once

#include <string_view>

#include "engine/services/AnalyticsSdk.h"
#include "engine/services/ServiceEventLog.h"

namespace engine {

// The analytics service the game ships with: it writes each call down and sends nothing.
class RecordingAnalyticsSdk final : public AnalyticsSdk {
 public:
  explicit RecordingAnalyticsSdk(ServiceEventLog& events) : events_(events) {}

  void SetCustomUserId(std::string_view userId) override;
  void Init() override;

 private:
  ServiceEventLog& events_;
};

}  // namespace engine
