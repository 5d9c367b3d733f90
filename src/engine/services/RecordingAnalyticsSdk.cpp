/*
 * Turns each call into one event in a log held by reference, which must outlive this object.
 */
#include "engine/services/RecordingAnalyticsSdk.h"

namespace engine {

void RecordingAnalyticsSdk::SetCustomUserId(std::string_view userId) {
  events_.Record("analytics", "SetCustomUserId", userId);
}

void RecordingAnalyticsSdk::Init() { events_.Record("analytics", "Init"); }

}  // namespace engine
