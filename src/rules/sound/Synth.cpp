#include "rules/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/services/Audio.h"

namespace {

constexpr float kRate = static_cast<float>(engine::Audio::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

std::size_t SampleAt(float seconds) { return static_cast<std::size_t>(std::max(0.0f, seconds) * kRate); }

void Reserve(std::vector<float>& clip, std::size_t end) {
  if (clip.size() < end) clip.resize(end, 0.0f);
}

float Envelope(float t, float attack, float decay) {
  const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
  return rise * (decay > 0.0f ? std::exp(-t / decay) : 1.0f);
}

float Waveform(Synth::Wave wave, float phase) {
  switch (wave) {
    case Synth::Wave::sine:
      return std::sin(kTwoPi * phase);
    case Synth::Wave::triangle:
      return 4.0f * std::fabs(phase - std::floor(phase + 0.5f)) - 1.0f;
    case Synth::Wave::softSquare:
      // A square with its edges rounded off: warm, not buzzing.
      return std::tanh(3.0f * std::sin(kTwoPi * phase)) / std::tanh(3.0f);
  }
  return 0.0f;
}

}  // namespace

std::vector<float> Synth::Silence(float seconds) { return std::vector<float>(SampleAt(seconds), 0.0f); }

void Synth::Add(std::vector<float>& clip, const Tone& tone) {
  const std::size_t begin = SampleAt(tone.start);
  const std::size_t count = SampleAt(tone.seconds);
  Reserve(clip, begin + count);
  const float hzEnd = tone.hzEnd > 0.0f ? tone.hzEnd : tone.hz;
  float phase = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float along = tone.seconds > 0.0f ? t / tone.seconds : 0.0f;
    float hz = tone.hz * std::pow(hzEnd / tone.hz, along);
    if (tone.vibratoHz > 0.0f) hz *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
    phase += hz / kRate;
    phase -= std::floor(phase);
    clip[begin + i] += tone.gain * Envelope(t, tone.attack, tone.decay) * Waveform(tone.wave, phase);
  }
}

void Synth::Add(std::vector<float>& clip, const Noise& noise) {
  const std::size_t begin = SampleAt(noise.start);
  const std::size_t count = SampleAt(noise.seconds);
  Reserve(clip, begin + count);
  const float cutoffEnd = noise.cutoffEndHz > 0.0f ? noise.cutoffEndHz : noise.cutoffHz;
  std::uint32_t state = noise.seed != 0 ? noise.seed : 1;
  float low = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    // xorshift32: cheap, and the same noise on every machine.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
    const float t = static_cast<float>(i) / kRate;
    const float along = noise.seconds > 0.0f ? t / noise.seconds : 0.0f;
    const float cutoff = noise.cutoffHz * std::pow(cutoffEnd / noise.cutoffHz, along);
    const float k = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
    low += k * (white - low);
    clip[begin + i] += noise.gain * Envelope(t, noise.attack, noise.decay) * low;
  }
}

void Synth::Finish(std::vector<float>& clip, float peak) {
  float largest = 0.0f;
  for (float s : clip) largest = std::max(largest, std::fabs(s));
  if (largest > 0.0f) {
    const float scale = peak / largest;
    for (float& s : clip) s *= scale;
  }
  const std::size_t fade = std::min(clip.size(), SampleAt(0.005f));
  for (std::size_t i = 0; i < fade; ++i)
    clip[clip.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(std::max<std::size_t>(1, fade));
}
