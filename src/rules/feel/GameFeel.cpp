#include "rules/feel/GameFeel.h"

#include "rules/camera/CameraShake.h"
#include "rules/camera/FlashPulse.h"
#include "rules/camera/SquashPulse.h"
#include "rules/feel/FillStreak.h"
#include "rules/sound/SoundBank.h"

void GameFeel::StackDropped() { SoundBank::Play(GameSound::stackDropped); }

void GameFeel::BlobLanded(engine::SceneObject& blob, int level, bool completesHole) {
  SoundBank::Play(GameSound::blobLanded, SoundBank::BlobPitch(level));
  // The piece that completes a hole lands with a bigger, slower squash.
  SquashPulse::Play(blob, SquashPulse::Kind::squash, completesHole ? 0.45f : 0.25f, completesHole ? 0.45f : 0.3f);
}

void GameFeel::HoleCompleted() {
  // The bell climbs a scale along a streak of holes filled without a miss.
  FillStreak* streak = FillStreak::OfCurrentLevel();
  SoundBank::Play(GameSound::holeCompleted, SoundBank::StreakPitch(streak != nullptr ? streak->HoleFilled() : 1));
  CameraShake::Kick(0.45f);
}

void GameFeel::FoodEaten(engine::SceneObject* eater) {
  SoundBank::Play(GameSound::foodEaten);
  // He lights up as he gulps it down.
  if (eater != nullptr) FlashPulse::Play(*eater, {0.85f, 0.93f, 1.0f, 1.0f}, 0.4f);
}

void GameFeel::FinishCrossed() { SoundBank::Play(GameSound::finishCrossed); }

void GameFeel::JumpOff() { SoundBank::Play(GameSound::jumpOff); }

void GameFeel::FallOff() {
  SoundBank::Play(GameSound::fallOff);
  CameraShake::Kick(0.8f);
}

void GameFeel::Firework(int burst) {
  // Five pitches around the clip's own, in a fixed order: a volley, not one sound
  // repeated.
  constexpr float kPitches[] = {1.0f, 0.9f, 1.12f, 0.95f, 1.06f};
  SoundBank::Play(GameSound::firework, kPitches[static_cast<unsigned>(burst) % 5]);
}

void GameFeel::CoinCounted(engine::SceneObject& total) {
  SoundBank::Play(GameSound::coinTick);
  SquashPulse::Play(total, SquashPulse::Kind::pop, 0.35f, 0.18f);
}

void GameFeel::ScreenTapped() { SoundBank::Play(GameSound::tap); }
