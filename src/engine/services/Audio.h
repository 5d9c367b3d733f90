#pragma once

#include <string_view>
#include <vector>

namespace engine {

// The device's sound output. Sounds are short mono clips the game makes itself and
// hands over once by name (Register); after that it asks for them by name at the point
// of each event (Play). A device without sound, a headless run or a muted game plays
// nothing, and none of these calls ever fails: sound is a nicety, never a reason to stop.
class Audio {
 public:
  // Every clip is mono float samples in -1..1 at this rate.
  static constexpr int kSampleRate = 44100;
  // The live outputs (OpenAL on the desktop, Web Audio in the browser) keep this many
  // voices, the one that started longest ago giving way when all are busy, and play the
  // mix at this gain for headroom.
  static constexpr int kLiveVoices = 24;
  static constexpr float kLiveMasterGain = 0.8f;

  virtual ~Audio() = default;

  // Keeps the clip under name, replacing one of the same name.
  virtual void Register(std::string_view name, const std::vector<float>& samples) = 0;
  virtual bool Has(std::string_view name) const = 0;
  // Plays the clip once at gain (0..1) and pitch (a playback rate: 2 is an octave up).
  // An unknown name plays nothing.
  virtual void Play(std::string_view name, float gain = 1.0f, float pitch = 1.0f) = 0;

  // A muted output still takes every request and plays none of them.
  virtual void SetMuted(bool muted) = 0;
  virtual bool Muted() const = 0;

  // The app went to the background (true) or came back: what plays holds and goes on
  // afterwards.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
