#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "rules/sound/GameSound.h"

namespace engine {
class Audio;
}  // namespace engine

// The game's sounds, made by the game itself (no sample files): a scene object carries
// the bank, which on waking applies the saved mute setting. Making the clips takes a
// phone tens of milliseconds, so none is made before the first frame is drawn: from the
// second frame on the bank makes one a frame (each once per process) and hands it to
// the sound output, and a sound asked for before its turn is made there and then. Game
// code plays a sound at the point of its event with one call:
// SoundBank::Play(GameSound::tap).
//
// Mixing: each sound has its own gain, chosen so the loudest moments (a whole stack
// landing at once, fifteen fireworks) stay clear of full scale; the output's limiter
// catches the rest.
class SoundBank final : public engine::Behaviour {
 public:
  // Asks the installed sound output for sound at its gain times volume, at pitch (a
  // playback rate).
  static void Play(GameSound sound, float pitch = 1.0f, float volume = 1.0f);
  // The pitch of a filler piece landing at stack level `level` (0 at the bottom): the
  // notes of a major chord rising an octave every three levels, so a filling hole
  // climbs and a fresh stack of five lands as one chord.
  static float BlobPitch(int level);
  // The pitch of the bell of the `streak`-th hole filled in a row (1 for the first):
  // up a major scale, two octaves at most.
  static float StreakPitch(int streak);
  // The sound's own gain.
  static float Gain(GameSound sound);
  // The synthesised clip, made on first use.
  static const std::vector<float>& Clip(GameSound sound);
  // Hands every clip the output does not have yet to it.
  static void RegisterAll(engine::Audio& audio);

  void Awake() override;
  void Update() override;

 private:
  bool _firstFrameDrawn = false;
  std::size_t _nextToRegister = 0;
};
