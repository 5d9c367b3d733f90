// The offline mixer, its limiter and the .wav files it writes: what roadfill sim
// --audio-out renders a run's sound with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "TempDir.h"
#include "engine/audio/OfflineMixer.h"
#include "engine/audio/PeakLimiter.h"
#include "engine/backend/native/WavFile.h"

namespace {

using engine::Audio;
using engine::OfflineMixer;

// Starts at 0, so an empty vector has peak 0. A NaN sample is passed over, because comparing peak
// with it is false; where NaN matters, test the samples with std::isfinite.
float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// Gives samples.size() when every sample is zero, so a silent mix is not taken for one that starts
// at index 0.
std::size_t FirstSound(const std::vector<float>& samples) {
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (samples[i] != 0.0f) return i;
  return samples.size();
}

// A full-scale square wave: the loudest clip there is.
std::vector<float> Square(std::size_t length) {
  std::vector<float> clip(length);
  // The sign flips every 50 samples, so one period is 100 samples and each sample has magnitude 1.
  for (std::size_t i = 0; i < length; ++i) clip[i] = (i / 50) % 2 == 0 ? 1.0f : -1.0f;
  return clip;
}

TEST(OfflineMixerTest, PlaysEachRequestAtTheTimeItWasMadeAndAtItsPitch) {
  double now = 0.0;
  // The lambda holds now by reference: assigning now before a Play sets the time at which that
  // request lands in the mix.
  OfflineMixer mixer([&now] { return now; });
  mixer.Register("beep", std::vector<float>(4410, 0.25f));  // 0.1 s
  now = 0.5;
  mixer.Play("beep", 1.0f, 1.0f);
  now = 1.0;
  mixer.Play("beep", 1.0f, 2.0f);  // an octave up lasts half as long
  // No clip has this name, so the request is not counted: three Play calls leave Requests() at 2.
  mixer.Play("nothing", 1.0f, 1.0f);

  EXPECT_EQ(mixer.Requests(), 2);
  const std::vector<float> mix = mixer.Render(0.0);
  EXPECT_EQ(FirstSound(mix), static_cast<std::size_t>(0.5 * Audio::kSampleRate));
  // The second beep starts at 1.0 s and lasts 0.1 / 2 = 0.05 s, so the mix ends at 1.05 s.
  EXPECT_NEAR(static_cast<double>(mix.size()) / Audio::kSampleRate, 1.05, 0.001);
  // The three probes fall inside the first beep (0.5 to 0.6 s), in the gap after it, and inside
  // the shortened second beep (1.0 to 1.05 s).
  EXPECT_FLOAT_EQ(mix[static_cast<std::size_t>(0.55 * Audio::kSampleRate)], 0.25f);  // quiet: untouched
  EXPECT_FLOAT_EQ(mix[static_cast<std::size_t>(0.8 * Audio::kSampleRate)], 0.0f);
  EXPECT_FLOAT_EQ(mix[static_cast<std::size_t>(1.04 * Audio::kSampleRate)], 0.25f);
}

TEST(OfflineMixerTest, MutedTakesNoRequests) {
  OfflineMixer mixer([] { return 0.0; });
  mixer.Register("beep", std::vector<float>(100, 0.5f));
  mixer.SetMuted(true);
  mixer.Play("beep", 1.0f, 1.0f);
  EXPECT_TRUE(mixer.Muted());
  EXPECT_EQ(mixer.Requests(), 0);
  EXPECT_EQ(Peak(mixer.Render()), 0.0f);
}

TEST(OfflineMixerTest, ManyLoudSoundsAtOnceStayBelowFullScale) {
  OfflineMixer mixer([] { return 0.25; });
  mixer.Register("loud", Square(4410));
  // Twenty copies start at the same moment with pitches from 1.00 to 1.19. At the start their
  // signs agree, so the plain sum would be close to 20 before limiting.
  for (int i = 0; i < 20; ++i) mixer.Play("loud", 1.0f, 1.0f + 0.01f * static_cast<float>(i));
  // Out-of-range requests are brought back in rather than blowing the mix up.
  mixer.Play("loud", std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN());
  const std::vector<float> mix = mixer.Render();
  // The bound is read from the default settings, so it follows a change of the default ceiling.
  EXPECT_LE(Peak(mix), engine::PeakLimiter::Settings{}.ceiling);
  EXPECT_GT(Peak(mix), 0.5f);  // limited, not silenced
}

TEST(PeakLimiterTest, LeavesQuietSoundAloneAndSilencesBrokenSamples) {
  std::vector<float> quiet = {0.1f, -0.5f, 0.8f, 0.0f};
  const std::vector<float> before = quiet;
  engine::PeakLimiter(Audio::kSampleRate).Process(quiet);
  // Exact comparison on purpose: samples under the ceiling, 0.8 included, must come through
  // without even a rounding change.
  EXPECT_EQ(quiet, before);

  // The loud samples come after the NaN, so they also show that one bad sample does not spoil the
  // gain for those behind it.
  std::vector<float> broken = {0.1f, std::numeric_limits<float>::quiet_NaN(), 5.0f, -3.0f};
  engine::PeakLimiter(Audio::kSampleRate).Process(broken);
  for (float s : broken) {
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_LE(std::fabs(s), 0.89f);
  }
}

TEST(WavFileTest, WritesMono16BitThatReadsBack) {
  testing_support::TempDir dir;
  // The last sample lies beyond full scale and must be stored as 1.0, not wrap around to a
  // negative value.
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
  const std::string path = (dir / "out.wav").string();
  ASSERT_TRUE(engine::WavFile::Write(path, samples, 22050));
  // A 44-byte header, then two bytes a sample: 44 + 2 * 6 = 56 bytes.
  EXPECT_EQ(testing_support::ReadFile(path).size(), 44u + 2u * samples.size());

  std::vector<float> back;
  int rate = 0;
  ASSERT_TRUE(engine::WavFile::Read(path, back, rate));
  EXPECT_EQ(rate, 22050);
  ASSERT_EQ(back.size(), samples.size());
  // One 16-bit step is about 3e-5, so 1e-4 allows for rounding and little more.
  for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(back[i], std::clamp(samples[i], -1.0f, 1.0f), 1e-4f);

  EXPECT_FALSE(engine::WavFile::Write((dir / "no-such-dir" / "out.wav").string(), samples, 22050));
}

TEST(WavFileTest, AHeaderThatPromisesMoreThanTheFileHoldsReadsWhatIsThere) {
  testing_support::TempDir dir;
  const std::string path = (dir / "short.wav").string();
  ASSERT_TRUE(engine::WavFile::Write(path, std::vector<float>(10, 0.5f), 44100));
  std::string bytes = testing_support::ReadFile(path);
  // In a 44-byte header these four bytes are the length of the data chunk. Read must go by the 20
  // bytes that are really there.
  bytes[40] = bytes[41] = bytes[42] = bytes[43] = '\xff';  // "4 GB of data follow"
  testing_support::WriteFile(path, bytes);
  std::vector<float> back;
  int rate = 0;
  ASSERT_TRUE(engine::WavFile::Read(path, back, rate));
  EXPECT_EQ(back.size(), 10u);

  // The text is longer than 44 bytes, so it has to be refused for what it says and not for being
  // short.
  testing_support::WriteFile(path, "not a wav file at all, though long enough for a header");
  EXPECT_FALSE(engine::WavFile::Read(path, back, rate));
}

}  // namespace
