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
