#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Every sound the game makes, one per kind of event. The name is what the sound
// output knows the clip by (and what tests count).
enum class GameSound {
  stackDropped,   // the caret drops a stack of filler pieces into a hole
  blobLanded,     // a filler piece lands in its stack (pitched by its level)
  holeCompleted,  // the piece that reaches the top completes the hole
  foodEaten,      // food touched the machine
  finishCrossed,  // the machine reaches the finish rows
  jumpOff,        // a won run: the character jumps off
  firework,       // one salute burst over the finish
  fallOff,        // a lost run: the character falls off
  coinTick,       // the coin total shows a new value as it counts
  tap,            // a tap on the start prompt or an end screen
  music,          // the music under the level: one pass of its loop
};

inline constexpr std::size_t kGameSoundCount = 11;

inline constexpr std::array<std::string_view, kGameSoundCount> kGameSoundNames = {
    "stackDropped", "blobLanded", "holeCompleted", "foodEaten", "finishCrossed", "jumpOff",
    "firework",     "fallOff",    "coinTick",      "tap",       "music"};

inline constexpr std::string_view GameSoundName(GameSound sound) {
  return kGameSoundNames[static_cast<std::size_t>(sound)];
}
