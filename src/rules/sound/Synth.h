#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The few instruments the game's sounds are made of, written into mono clips at
// engine::Audio::kSampleRate. Everything is deterministic (the noise has its own
// seed), so every start makes the same sounds and the game's random source is never
// touched.
class Synth {
 public:
  enum class Wave { sine, triangle, softSquare };

  // A note: a waveform gliding from hz to hzEnd (exponentially), with a short attack
  // and an exponential decay of time constant `decay` seconds, cut at `seconds`.
  struct Tone {
    float start = 0.0f;
    float seconds = 0.2f;
    float hz = 440.0f;
    float hzEnd = 0.0f;  // 0: no glide
    float gain = 1.0f;
    float attack = 0.004f;
    float decay = 0.1f;
    Wave wave = Wave::sine;
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // a fraction of the frequency

    bool operator==(const Tone&) const = default;
  };

  // Noise through a one-pole low-pass whose cutoff glides from cutoffHz to
  // cutoffEndHz; the envelope rises over attack and decays with time constant decay.
  struct Noise {
    float start = 0.0f;
    float seconds = 0.1f;
    float gain = 1.0f;
    float cutoffHz = 2000.0f;
    float cutoffEndHz = 0.0f;  // 0: no glide
    float attack = 0.001f;
    float decay = 0.05f;
    std::uint32_t seed = 1;

    bool operator==(const Noise&) const = default;
  };

  // A silent clip long enough for `seconds`.
  static std::vector<float> Silence(float seconds);
  // Adds into clip, growing it if the sound runs past its end.
  static void Add(std::vector<float>& clip, const Tone& tone);
  static void Add(std::vector<float>& clip, const Noise& noise);
  // The same in two steps, for a note played again and again: its samples alone (from
  // its start; they do not depend on when it starts), then added into clip at the
  // sample where it starts. Add is exactly the two.
  static std::vector<float> Render(const Tone& tone);
  static std::vector<float> Render(const Noise& noise);
  static void AddAt(std::vector<float>& clip, float start, std::span<const float> samples);
  // Scales the clip so its largest sample is peak, and fades its last few
  // milliseconds out so it never ends in a click.
  static void Finish(std::vector<float>& clip, float peak);
};
