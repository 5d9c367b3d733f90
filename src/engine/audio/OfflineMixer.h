#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/Audio.h"

namespace engine {

// A sound output that plays into memory: it keeps every request with the time it was
// made (from the clock it is given, in seconds) and mixes them all afterwards, as a
// device would have played them, through the same limiter as the live output's
// headroom. roadfill sim --audio-out writes its mix, so a person can listen to a run
// without a sound card.
class OfflineMixer final : public Audio {
 public:
  using Clock = std::function<double()>;

  explicit OfflineMixer(Clock clock) : clock_(std::move(clock)) {}

  void Register(std::string_view name, const std::vector<float>& samples) override;
  bool Has(std::string_view name) const override;
  void Play(std::string_view name, float gain, float pitch) override;
  void SetMuted(bool muted) override { muted_ = muted; }
  bool Muted() const override { return muted_; }
  // Its clock is the game's, which stands still while the app is paused.
  void SetPaused(bool) override {}

  // Keeps only the requests of the clip called name from now on (empty: every clip),
  // so one sound of a run can be heard and measured alone.
  void KeepOnly(std::string name) { only_ = std::move(name); }

  int Requests() const { return static_cast<int>(requests_.size()); }
  // The whole mix at Audio::kSampleRate, from time 0 to the end of the last sound,
  // plus tail seconds of silence; limited, so no sample reaches full scale.
  std::vector<float> Render(double tail = 0.25) const;

 private:
  struct Request {
    double time;
    const std::vector<float>* clip;
    float gain;
    float pitch;
  };

  Clock clock_;
  std::map<std::string, std::vector<float>, std::less<>> clips_;
  std::vector<Request> requests_;
  bool muted_ = false;
  std::string only_;
};

}  // namespace engine
