/*
 * Tallies requests per name without checking whether the name is registered or the output is
 * muted. Clear resets the tallies and the latest values, but leaves the registered names and the
 * muted and paused states alone.
 */
#include "engine/services/RecordingAudio.h"

namespace engine {

// The samples are dropped, and registering a name again changes nothing.
void RecordingAudio::Register(std::string_view name, const std::vector<float>&) { registered_.emplace(name); }

bool RecordingAudio::Has(std::string_view name) const { return registered_.find(name) != registered_.end(); }

void RecordingAudio::Play(std::string_view name, float gain, float pitch) {
  auto count = counts_.find(name);
  // The entry starts at 0 because the shared increment below also counts this first request.
  if (count == counts_.end()) count = counts_.emplace(std::string(name), 0).first;
  ++count->second;
  lastPitch_.insert_or_assign(std::string(name), pitch);
  lastGain_.insert_or_assign(std::string(name), gain);
  ++total_;
}

int RecordingAudio::Count(std::string_view name) const {
  auto found = counts_.find(name);
  return found == counts_.end() ? 0 : found->second;
}

float RecordingAudio::LastPitch(std::string_view name) const {
  auto found = lastPitch_.find(name);
  return found == lastPitch_.end() ? 1.0f : found->second;
}

float RecordingAudio::LastGain(std::string_view name) const {
  auto found = lastGain_.find(name);
  return found == lastGain_.end() ? 0.0f : found->second;
}

void RecordingAudio::Clear() {
  counts_.clear();
  lastPitch_.clear();
  lastGain_.clear();
  total_ = 0;
}

}  // namespace engine
