#pragma once

#include <vector>

// The music under the level: an eight-second loop in C major at 120 beats a minute
// (C, A minor, F, G, a bar each) of a soft kick, a triangle bass, a plucked arpeggio and
// a light hi-hat, synthesised like the other sounds. MusicLoop plays it pass after pass.
class MusicRecipe {
 public:
  // One pass of the loop; the next pass starts this long after the last.
  static constexpr double kLoopSeconds = 8.0;

  static std::vector<float> Make();
};
