#pragma once

#include <vector>

namespace engine {

// Keeps a mix below a ceiling without hard clipping: the gain drops ahead of a peak
// (a short look-ahead, so the attack is smooth rather than a click) and recovers
// slowly after it. Quiet passages pass through untouched.
class PeakLimiter {
 public:
  struct Settings {
    float ceiling = 0.89f;  // about -1 dBFS
    float lookAheadSeconds = 0.003f;
    float releaseSeconds = 0.08f;  // time to recover from a full gain cut
  };

  explicit PeakLimiter(int sampleRate) : PeakLimiter(sampleRate, Settings{}) {}
  PeakLimiter(int sampleRate, Settings settings);

  // Limits samples in place; afterwards every |sample| <= ceiling.
  void Process(std::vector<float>& samples) const;

 private:
  Settings settings_;
  int sampleRate_;
};

}  // namespace engine
