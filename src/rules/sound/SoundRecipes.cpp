#include "rules/sound/SoundRecipes.h"

#include <cstdint>
#include <utility>

#include "rules/sound/MusicRecipe.h"
#include "rules/sound/Synth.h"

namespace {

using Tone = Synth::Tone;
using Noise = Synth::Noise;
using Wave = Synth::Wave;

// A soft thump: a low sine falling in pitch under a puff of dull noise.
std::vector<float> StackDropped() {
  std::vector<float> clip = Synth::Silence(0.25f);
  Synth::Add(clip,
             Tone{.seconds = 0.25f, .hz = 150.0f, .hzEnd = 55.0f, .gain = 1.0f, .attack = 0.003f, .decay = 0.07f});
  Synth::Add(clip, Noise{.seconds = 0.12f, .gain = 0.5f, .cutoffHz = 900.0f, .cutoffEndHz = 200.0f, .decay = 0.03f});
  Synth::Finish(clip, 0.8f);
  return clip;
}

// A wooden marimba note on C4: the fundamental and the bar's bright fourth partial,
// which dies away first. The bank pitches it per stack level.
std::vector<float> BlobLanded() {
  std::vector<float> clip = Synth::Silence(0.2f);
  Synth::Add(clip, Tone{.seconds = 0.2f, .hz = 261.63f, .gain = 1.0f, .attack = 0.002f, .decay = 0.06f});
  Synth::Add(clip, Tone{.seconds = 0.06f, .hz = 261.63f * 3.93f, .gain = 0.35f, .attack = 0.001f, .decay = 0.012f});
  Synth::Finish(clip, 0.7f);
  return clip;
}

// Two bell notes a fifth apart (C6, then G6), with the bell's inharmonic partial.
std::vector<float> HoleCompleted() {
  std::vector<float> clip = Synth::Silence(0.6f);
  for (const auto& [start, hz] : {std::pair{0.0f, 1046.5f}, std::pair{0.075f, 1568.0f}}) {
    Synth::Add(clip, Tone{.start = start, .seconds = 0.5f, .hz = hz, .gain = 1.0f, .attack = 0.002f, .decay = 0.16f});
    Synth::Add(
        clip, Tone{.start = start, .seconds = 0.25f, .hz = hz * 2.76f, .gain = 0.3f, .attack = 0.001f, .decay = 0.05f});
  }
  Synth::Finish(clip, 0.7f);
  return clip;
}

// A gulp: two quick downward blips, the second lower.
std::vector<float> FoodEaten() {
  std::vector<float> clip = Synth::Silence(0.22f);
  Synth::Add(clip, Tone{.seconds = 0.09f,
                        .hz = 520.0f,
                        .hzEnd = 200.0f,
                        .gain = 1.0f,
                        .attack = 0.003f,
                        .decay = 0.04f,
                        .wave = Wave::triangle});
  Synth::Add(clip, Tone{.start = 0.09f,
                        .seconds = 0.12f,
                        .hz = 380.0f,
                        .hzEnd = 140.0f,
                        .gain = 0.9f,
                        .attack = 0.003f,
                        .decay = 0.05f,
                        .wave = Wave::triangle});
  Synth::Finish(clip, 0.7f);
  return clip;
}

// A whoosh: noise opening up from dull to bright and fading, over a soft rising tone.
std::vector<float> FinishCrossed() {
  std::vector<float> clip = Synth::Silence(0.6f);
  Synth::Add(clip, Noise{.seconds = 0.6f,
                         .gain = 1.0f,
                         .cutoffHz = 300.0f,
                         .cutoffEndHz = 4000.0f,
                         .attack = 0.25f,
                         .decay = 0.2f,
                         .seed = 7});
  Synth::Add(clip,
             Tone{.seconds = 0.5f, .hz = 392.0f, .hzEnd = 784.0f, .gain = 0.25f, .attack = 0.15f, .decay = 0.25f});
  Synth::Finish(clip, 0.6f);
  return clip;
}

// A springy boing: a sine sweeping up two octaves with a wobble.
std::vector<float> JumpOff() {
  std::vector<float> clip = Synth::Silence(0.4f);
  Synth::Add(clip, Tone{.seconds = 0.4f,
                        .hz = 220.0f,
                        .hzEnd = 880.0f,
                        .gain = 1.0f,
                        .attack = 0.005f,
                        .decay = 0.15f,
                        .vibratoHz = 18.0f,
                        .vibratoDepth = 0.04f});
  Synth::Finish(clip, 0.7f);
  return clip;
}

// A pop and the crackle after it: a short burst of noise, then small sparks.
std::vector<float> Firework() {
  std::vector<float> clip = Synth::Silence(0.7f);
  Synth::Add(
      clip,
      Noise{.seconds = 0.15f, .gain = 1.0f, .cutoffHz = 2500.0f, .cutoffEndHz = 600.0f, .decay = 0.025f, .seed = 11});
  for (std::uint32_t i = 0; i < 12; ++i) {
    // Sparks at fixed, uneven times, each fainter than the one before.
    const float at = 0.08f + 0.045f * static_cast<float>(i) + 0.013f * static_cast<float>((i * 7) % 5);
    Synth::Add(clip, Noise{.start = at,
                           .seconds = 0.02f,
                           .gain = 0.5f * (1.0f - 0.06f * static_cast<float>(i)),
                           .cutoffHz = 6000.0f,
                           .decay = 0.004f,
                           .seed = 101 + i});
  }
  Synth::Finish(clip, 0.6f);
  return clip;
}

// A sad trombone: three falling notes and a long wobbling last one.
std::vector<float> FallOff() {
  std::vector<float> clip = Synth::Silence(1.0f);
  const float notes[] = {392.0f, 370.0f, 349.2f};
  for (int i = 0; i < 3; ++i)
    Synth::Add(clip, Tone{.start = 0.16f * static_cast<float>(i),
                          .seconds = 0.15f,
                          .hz = notes[i],
                          .gain = 0.8f,
                          .attack = 0.01f,
                          .decay = 0.3f,
                          .wave = Wave::softSquare});
  Synth::Add(clip, Tone{.start = 0.48f,
                        .seconds = 0.52f,
                        .hz = 329.6f,
                        .hzEnd = 300.0f,
                        .gain = 0.8f,
                        .attack = 0.01f,
                        .decay = 0.35f,
                        .wave = Wave::softSquare,
                        .vibratoHz = 6.0f,
                        .vibratoDepth = 0.02f});
  Synth::Finish(clip, 0.6f);
  return clip;
}

// A bright, very short tick.
std::vector<float> CoinTick() {
  std::vector<float> clip = Synth::Silence(0.07f);
  Synth::Add(clip, Tone{.seconds = 0.07f, .hz = 1760.0f, .gain = 1.0f, .attack = 0.001f, .decay = 0.015f});
  Synth::Add(clip, Tone{.seconds = 0.05f, .hz = 2637.0f, .gain = 0.5f, .attack = 0.001f, .decay = 0.01f});
  Synth::Finish(clip, 0.5f);
  return clip;
}

// A soft pop under the finger.
std::vector<float> Tap() {
  std::vector<float> clip = Synth::Silence(0.08f);
  Synth::Add(clip,
             Tone{.seconds = 0.08f, .hz = 880.0f, .hzEnd = 620.0f, .gain = 1.0f, .attack = 0.002f, .decay = 0.02f});
  Synth::Add(clip, Noise{.seconds = 0.01f, .gain = 0.3f, .cutoffHz = 5000.0f, .decay = 0.003f, .seed = 3});
  Synth::Finish(clip, 0.5f);
  return clip;
}

}  // namespace

std::vector<float> SoundRecipes::Make(GameSound sound) {
  switch (sound) {
    case GameSound::stackDropped:
      return StackDropped();
    case GameSound::blobLanded:
      return BlobLanded();
    case GameSound::holeCompleted:
      return HoleCompleted();
    case GameSound::foodEaten:
      return FoodEaten();
    case GameSound::finishCrossed:
      return FinishCrossed();
    case GameSound::jumpOff:
      return JumpOff();
    case GameSound::firework:
      return Firework();
    case GameSound::fallOff:
      return FallOff();
    case GameSound::coinTick:
      return CoinTick();
    case GameSound::tap:
      return Tap();
    case GameSound::music:
      return MusicRecipe::Make();
  }
  return {};
}
