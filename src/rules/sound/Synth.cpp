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

// The envelope's rise over attack: linear from 0 to 1.
float Rise(float t, float attack) { return attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f; }

// A quantity that changes by the same factor every sample (an exponential decay, a
// glide), kept in double so a clip of a few hundred thousand samples drifts by nothing
// audible; one multiplication a sample instead of an exp or a pow.
class Exponential {
 public:
  // value(i) = from * (to / from)^(i / samples); samples 0 or to = from: constant.
  static Exponential Glide(float from, float to, double samples) {
    if (to == from || samples <= 0.0) return Exponential(from, 1.0);
    return Exponential(from, std::pow(static_cast<double>(to) / from, 1.0 / samples));
  }
  // value(i) = exp(-i / (rate * timeConstant)); 1 throughout without a time constant.
  static Exponential Decay(float timeConstant) {
    if (timeConstant <= 0.0f) return Exponential(1.0, 1.0);
    return Exponential(1.0, std::exp(-1.0 / (static_cast<double>(kRate) * timeConstant)));
  }
  float Value() const { return static_cast<float>(value_); }
  void Step() { value_ *= factor_; }

 private:
  Exponential(double value, double factor) : value_(value), factor_(factor) {}
  double value_;
  double factor_;
};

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

std::vector<float> Synth::Render(const Tone& tone) {
  std::vector<float> samples(SampleAt(tone.seconds), 0.0f);
  const float hzEnd = tone.hzEnd > 0.0f ? tone.hzEnd : tone.hz;
  Exponential hz = Exponential::Glide(tone.hz, hzEnd, static_cast<double>(tone.seconds) * kRate);
  Exponential decay = Exponential::Decay(tone.decay);
  float phase = 0.0f;
  for (std::size_t i = 0; i < samples.size(); ++i, hz.Step(), decay.Step()) {
    const float t = static_cast<float>(i) / kRate;
    float step = hz.Value() / kRate;
    if (tone.vibratoHz > 0.0f) step *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
    phase += step;
    phase -= std::floor(phase);
    samples[i] = tone.gain * Rise(t, tone.attack) * decay.Value() * Waveform(tone.wave, phase);
  }
  return samples;
}

void Synth::Add(std::vector<float>& clip, const Tone& tone) { AddAt(clip, tone.start, Render(tone)); }

std::vector<float> Synth::Render(const Noise& noise) {
  std::vector<float> samples(SampleAt(noise.seconds), 0.0f);
  const float cutoffEnd = noise.cutoffEndHz > 0.0f ? noise.cutoffEndHz : noise.cutoffHz;
  const bool glides = cutoffEnd != noise.cutoffHz;
  Exponential cutoff = Exponential::Glide(noise.cutoffHz, cutoffEnd, static_cast<double>(noise.seconds) * kRate);
  Exponential decay = Exponential::Decay(noise.decay);
  // The low-pass's coefficient; worked out again each sample only while the cutoff glides.
  float k = 1.0f - std::exp(-kTwoPi * noise.cutoffHz / kRate);
  std::uint32_t state = noise.seed != 0 ? noise.seed : 1;
  float low = 0.0f;
  for (std::size_t i = 0; i < samples.size(); ++i, cutoff.Step(), decay.Step()) {
    // xorshift32: cheap, and the same noise on every machine.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
    const float t = static_cast<float>(i) / kRate;
    if (glides) k = 1.0f - std::exp(-kTwoPi * cutoff.Value() / kRate);
    low += k * (white - low);
    samples[i] = noise.gain * Rise(t, noise.attack) * decay.Value() * low;
  }
  return samples;
}

void Synth::Add(std::vector<float>& clip, const Noise& noise) { AddAt(clip, noise.start, Render(noise)); }

void Synth::AddAt(std::vector<float>& clip, float start, std::span<const float> samples) {
  const std::size_t begin = SampleAt(start);
  Reserve(clip, begin + samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) clip[begin + i] += samples[i];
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
