// The live sound output on OpenAL Soft: silent and harmless where no device opens, and
// really playing where one does (OpenAL Soft's own wave-file device stands in for a
// sound card).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/backend/openal/OpenAlAudio.h"
#include "engine/core/CapturingLogSink.h"

namespace {

std::vector<float> Tone(float seconds) {
  std::vector<float> clip(static_cast<std::size_t>(seconds * engine::Audio::kSampleRate));
  for (std::size_t i = 0; i < clip.size(); ++i) clip[i] = (i / 40) % 2 == 0 ? 0.5f : -0.5f;
  return clip;
}

// Every call an output takes, none of which may fail or crash.
void UseEverything(engine::OpenAlAudio& audio) {
  audio.Register("tone", Tone(0.05f));
  audio.Register("tone", Tone(0.1f));  // replaced
  audio.Register("empty", {});
  EXPECT_TRUE(audio.Has("tone"));
  EXPECT_FALSE(audio.Has("other"));
  for (int i = 0; i < engine::OpenAlAudio::kVoices + 5; ++i) audio.Play("tone", 0.5f, 1.0f + 0.01f * i);
  audio.Play("empty", 1.0f, 1.0f);
  audio.Play("unknown", 1.0f, 1.0f);
  audio.SetPaused(true);
  audio.Play("tone", 1.0f, 1.0f);
  audio.SetPaused(false);
  audio.SetMuted(true);
  EXPECT_TRUE(audio.Muted());
  audio.Play("tone", 1.0f, 1.0f);
  audio.SetMuted(false);
}

TEST(OpenAlAudioTest, WithoutADeviceWarnsOnceAndPlaysSilently) {
  engine::CapturingLogSink log;
  engine::OpenAlAudio audio("no such sound device");
  EXPECT_FALSE(audio.IsOpen());
  UseEverything(audio);
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            std::vector<std::string>{"audio: no sound device opens; the game plays silent"});
}

TEST(OpenAlAudioTest, TheDefaultDeviceOpensOrNotWithoutAnError) {
  // A machine with a sound card opens it; a server without one has none. Neither may
  // log an error or fail a call.
  engine::CapturingLogSink log;
  engine::OpenAlAudio audio;
  UseEverything(audio);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
  if (audio.IsOpen()) {
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
  }
}

// In a child process (OpenAL Soft reads its configuration once per process): the
// wave-file device plays a tone into a file, which then holds sound.
void PlayIntoWaveFile(const std::filesystem::path& dir) {
  const std::filesystem::path config = dir / "alsoft.conf";
  testing_support::WriteFile(config, "[general]\ndrivers = wave\n[wave]\nfile = " + (dir / "out.wav").string() + "\n");
  setenv("ALSOFT_CONF", config.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
  {
    engine::OpenAlAudio audio;
    if (!audio.IsOpen()) _exit(2);
    audio.Register("tone", Tone(0.2f));
    audio.Play("tone", 1.0f, 1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the device plays in real time
  }
  _exit(0);
}

TEST(OpenAlAudioTest, AnOpenDevicePlaysTheRegisteredClip) {
  // The child runs this test again from its start: it finds the directory the parent
  // made in the environment instead of making its own.
  constexpr const char* kDirVariable = "ROADFILL_OPENAL_TEST_DIR";
  if (const char* childDir = getenv(kDirVariable)) PlayIntoWaveFile(childDir);
  testing_support::TempDir dir;
  setenv(kDirVariable, dir.Path().c_str(), 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(PlayIntoWaveFile(dir.Path()), testing::ExitedWithCode(0), "");
  unsetenv(kDirVariable);
  const std::string wave = testing_support::ReadFile(dir / "out.wav");
  ASSERT_GT(wave.size(), 1000u);
  // Past the header, the file holds something other than silence.
  EXPECT_NE(wave.find_first_not_of('\0', 100), std::string::npos);
}

}  // namespace
