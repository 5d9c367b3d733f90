// roadfill sim --audio-out: a whole level played by the bot, its sounds mixed into a
// .wav file a person can listen to, loud enough to hear and never at full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/backend/native/WavFile.h"
#include "engine/services/Audio.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "shell/headless/SimCommand.h"

namespace {

TEST(SimAudioOut, TheBotsLevelIsWrittenAsAWaveFileBelowFullScale) {
  testing_support::TempDir dir;
  const std::string path = (dir / "level1.wav").string();
  ASSERT_EQ(game::RunSim({"--bot", "--levels", "1", "--content", ROADFILL_CONTENT_DIR, "--log-level", "warning",
                          "--audio-out", path}),
            0);
  std::vector<float> samples;
  int rate = 0;
  ASSERT_TRUE(engine::WavFile::Read(path, samples, rate));
  EXPECT_EQ(rate, engine::Audio::kSampleRate);
  // The first level takes the bot about twelve seconds, and its fireworks come after.
  EXPECT_GT(static_cast<double>(samples.size()) / rate, 10.0);
  float peak = 0.0f;
  std::size_t loud = 0;
  for (float s : samples) {
    peak = std::max(peak, std::fabs(s));
    if (std::fabs(s) > 0.05f) ++loud;
  }
  EXPECT_LT(peak, 0.9f) << "the mix clips";
  EXPECT_GT(peak, 0.2f) << "the run is all but silent";
  EXPECT_GT(loud, static_cast<std::size_t>(rate)) << "more than a second of sound in all";
}

// The music plays under the whole run: in the first three seconds (the start prompt and
// the first rows, before any hole) the mix is the music alone, never silent; with
// --audio-only music the file holds that and nothing else.
TEST(SimAudioOut, TheMusicIsInTheMixFromTheStartAndCanBeHeardAlone) {
  testing_support::TempDir dir;
  const auto mix = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--bot",     "--levels",           "1",
                                     "--content", ROADFILL_CONTENT_DIR, "--log-level",
                                     "warning",   "--audio-out",        (dir / name).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // Each run is a start of the game: its singletons are made anew.
    Tools::SingletonRecords::ResetAllForTests();
    Tools::Pauser::ResetIdsForTests();
    EXPECT_EQ(game::RunSim(args), 0);
    std::vector<float> samples;
    int rate = 0;
    EXPECT_TRUE(engine::WavFile::Read((dir / name).string(), samples, rate));
    return samples;
  };
  const std::vector<float> whole = mix("whole.wav", {});
  const std::vector<float> music = mix("music.wav", {"--audio-only", "music"});
  const std::vector<float> tap = mix("tap.wav", {"--audio-only", "tap"});
  ASSERT_GT(music.size(), static_cast<std::size_t>(4 * engine::Audio::kSampleRate));
  // Each second of the first three has the music's beat in it.
  for (int second = 0; second < 3; ++second) {
    float peak = 0.0f;
    for (int i = 0; i < engine::Audio::kSampleRate; ++i)
      peak = std::max(peak, std::fabs(whole[static_cast<std::size_t>(second * engine::Audio::kSampleRate + i)]));
    EXPECT_GT(peak, 0.05f) << "second " << second << " is silent";
  }
  // The music sounds nearly all the time; two taps for a fraction of a second.
  const auto sounding = [](const std::vector<float>& samples) {
    return std::count_if(samples.begin(), samples.end(), [](float s) { return std::fabs(s) > 0.01f; });
  };
  EXPECT_GT(sounding(music), static_cast<long>(music.size() / 2)) << "the music file holds the music";
  EXPECT_GT(sounding(tap), 0) << "the tap file holds the taps";
  EXPECT_LT(sounding(tap), engine::Audio::kSampleRate / 2) << "and nothing else";
  game::SimOptions options;
  std::string error;
  EXPECT_FALSE(game::ParseSimOptions({"--audio-only", "trumpet"}, options, error)) << "not one of the game's sounds";
}

TEST(SimAudioOut, AFileThatCannotBeWrittenIsRefusedBeforeTheRun) {
  testing_support::TempDir dir;
  EXPECT_EQ(game::RunSim({"--frames", "2", "--content", ROADFILL_CONTENT_DIR, "--audio-out",
                          (dir / "no-such-dir" / "x.wav").string()}),
            2);
  game::SimOptions options;
  std::string error;
  EXPECT_FALSE(game::ParseSimOptions({"--audio-out", ""}, options, error));

  // A full disk shows only when the sound is written, after the run: still a failure.
  testing::internal::CaptureStderr();
  const int code = game::RunSim(
      {"--frames", "2", "--content", ROADFILL_CONTENT_DIR, "--log-level", "error", "--audio-out", "/dev/full"});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_EQ(err, "roadfill sim: cannot write /dev/full: No space left on device\n");
}

}  // namespace
