#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine

// The music under the game: the loop of MusicRecipe, asked for pass after pass on the
// game clock (a pass every MusicRecipe::kLoopSeconds), at its own volume under the
// game's sounds. It goes through the same sound output as every other sound, so the
// mute button silences it and --audio-out mixes it; while the app is in the background
// the output holds it and no new pass starts.
class MusicLoop final : public engine::Behaviour {
 public:
  // The music's volume in the mix, 0 (none) to 1.
  float volume = 0.6f;

  void Update() override;
  void OnApplicationPause(bool paused) override { _paused = paused; }

  // Seconds of game time the music has played.
  double Clock() const { return _clock; }
  // Passes asked for so far.
  int Passes() const { return _passes; }

  static void DescribeFields(engine::ComponentFields<MusicLoop>& fields);

 private:
  double _clock = 0.0;
  double _nextPass = 0.0;
  int _passes = 0;
  bool _paused = false;
};
