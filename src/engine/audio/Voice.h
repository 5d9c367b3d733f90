#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// One clip played once at a gain and a pitch (a playback rate), as the live output and
// the offline mixer both play it: the rate resamples the clip by linear interpolation.
class Voice {
 public:
  // Gains outside 0..1 and rates outside 1/8..8 (or not numbers) are brought back in.
  static float SaneGain(float gain);
  static float SanePitch(float pitch);
  // Seconds the clip lasts at that rate.
  static double Duration(const std::vector<float>& clip, float pitch);
  // Adds the played clip into mix from sample `start` on; what falls past the end of
  // mix is left out.
  static void MixInto(const std::vector<float>& clip, float gain, float pitch, std::vector<float>& mix,
                      std::size_t start);
};

}  // namespace engine
