/*
 * Init records the call and queues any callback before completing, so in Immediate mode the
 * callback has run by the time Init returns. In OnRequest mode callbacks gather until
 * CompleteInit.
 */
#include "engine/services/RecordingSocialSdk.h"

#include <utility>

namespace engine {

void RecordingSocialSdk::Init() {
  events_.Record("social", "Init");
  if (completion_ == Completion::Immediate) CompleteInit();
}

void RecordingSocialSdk::Init(Callback<> onInitialized) {
  events_.Record("social", "Init", "with completion callback");
  pending_.push_back(std::move(onInitialized));
  if (completion_ == Completion::Immediate) CompleteInit();
}

bool RecordingSocialSdk::IsInitialized() {
  events_.Record("social", "IsInitialized", initialized_ ? "true" : "false");
  return initialized_;
}

void RecordingSocialSdk::ActivateApp() { events_.Record("social", "ActivateApp"); }

void RecordingSocialSdk::CompleteInit() {
  // Set before the callbacks run, so one that asks IsInitialized already gets true.
  initialized_ = true;
  // A callback may call Init again; it then lands in a fresh list.
  std::vector<Callback<>> ready;
  ready.swap(pending_);
  for (const Callback<>& callback : ready) callback();
}

}  // namespace engine
