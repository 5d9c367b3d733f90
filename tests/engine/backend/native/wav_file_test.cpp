// The .wav files roadfill sim --audio-out writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/backend/native/WavFile.h"

namespace {

TEST(WavFileTest, WritesMono16BitThatReadsBack) {
  testing_support::TempDir dir;
  // The last sample is beyond full scale and must read back as 1.0, the clamped value.
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
  const std::string path = (dir / "out.wav").string();
  std::string error;
  ASSERT_TRUE(engine::WavFile::Write(path, samples, 22050, error)) << error;
  // 44 header bytes and two for each of the six samples: 56.
  EXPECT_EQ(testing_support::ReadFile(path).size(), 44u + 2u * samples.size());

  std::vector<float> back;
  int rate = 0;
  ASSERT_TRUE(engine::WavFile::Read(path, back, rate));
  EXPECT_EQ(rate, 22050);
  ASSERT_EQ(back.size(), samples.size());
  // Rounding to 16 bits moves a sample by at most about 3e-5, within the tolerance.
  for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(back[i], std::clamp(samples[i], -1.0f, 1.0f), 1e-4f);

  // Write does not create missing directories; it fails.
  EXPECT_FALSE(engine::WavFile::Write((dir / "no-such-dir" / "out.wav").string(), samples, 22050, error));
  // A device that takes the open and refuses every write: the write must say so.
  EXPECT_FALSE(engine::WavFile::Write("/dev/full", samples, 22050, error));
  // The message names the path and the system's reason. It must also have replaced the text left
  // in error by the failed call before.
  EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
}

TEST(WavFileTest, AHeaderThatPromisesMoreThanTheFileHoldsReadsWhatIsThere) {
  testing_support::TempDir dir;
  const std::string path = (dir / "short.wav").string();
  std::string error;
  ASSERT_TRUE(engine::WavFile::Write(path, std::vector<float>(10, 0.5f), 44100, error));
  std::string bytes = testing_support::ReadFile(path);
  // The data chunk's length field, raised far above the 20 bytes present.
  bytes[40] = bytes[41] = bytes[42] = bytes[43] = '\xff';  // "4 GB of data follow"
  testing_support::WriteFile(path, bytes);
  std::vector<float> back;
  int rate = 0;
  ASSERT_TRUE(engine::WavFile::Read(path, back, rate));
  EXPECT_EQ(back.size(), 10u);

  // Longer than a 44-byte header, so the contents and not the length must get it refused.
  testing_support::WriteFile(path, "not a wav file at all, though long enough for a header");
  EXPECT_FALSE(engine::WavFile::Read(path, back, rate));
}

}  // namespace
