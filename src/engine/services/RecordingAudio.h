#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Audio.h"

namespace engine {

// Takes every request and plays none: the headless default, so tests and the bot can
// count the sounds a run asks for (by name, muted or not). Counts, not a list, so a
// long run stays small.
class RecordingAudio final : public Audio {
 public:
  void Register(std::string_view name, const std::vector<float>& samples) override;
  bool Has(std::string_view name) const override;
  void Play(std::string_view name, float gain, float pitch) override;
  void SetMuted(bool muted) override { muted_ = muted; }
  bool Muted() const override { return muted_; }
  void SetPaused(bool paused) override { paused_ = paused; }
  bool Paused() const { return paused_; }

  int Count(std::string_view name) const;
  int Total() const { return total_; }
  // The pitch of the latest request of name (1 when there was none).
  float LastPitch(std::string_view name) const;
  // The gain of the latest request of name (0 when there was none).
  float LastGain(std::string_view name) const;
  void Clear();

 private:
  std::set<std::string, std::less<>> registered_;
  std::map<std::string, int, std::less<>> counts_;
  std::map<std::string, float, std::less<>> lastPitch_;
  std::map<std::string, float, std::less<>> lastGain_;
  int total_ = 0;
  bool muted_ = false;
  bool paused_ = false;
};

}  // namespace engine
