/*
 * Converts float samples to mono 16-bit PCM in a RIFF container and back. Write builds the whole
 * file in one string, a 44-byte header followed by the samples, and hands it to WriteFileChecked
 * at once. Read looks the header fields up at fixed offsets, so the order in which Write appends
 * them must stay in step with those offsets.
 */
#include "engine/backend/native/WavFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/files/CheckedFileWrite.h"

namespace engine {

namespace {

// .wav is little-endian throughout.
void PutU32(std::string& out, std::uint32_t v) {
  const std::array<char, 4> bytes = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                                     static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  out.append(bytes.data(), 4);
}

void PutU16(std::string& out, std::uint16_t v) {
  const std::array<char, 2> bytes = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  out.append(bytes.data(), 2);
}

std::uint32_t GetU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t GetU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool WavFile::Write(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out.append("RIFF", 4);
  // The RIFF size leaves out the 8 bytes before its content, hence 36 and not 44. For 100 samples
  // dataBytes is 200 and this field is 236.
  PutU32(out, 36 + dataBytes);
  out.append("WAVEfmt ", 8);
  PutU32(out, 16);  // the PCM format block's size
  PutU16(out, 1);   // PCM
  PutU16(out, 1);   // mono
  PutU32(out, static_cast<std::uint32_t>(sampleRate));
  PutU32(out, static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
  PutU16(out, 2);                                           // bytes per frame
  PutU16(out, 16);                                          // bits per sample
  out.append("data", 4);
  PutU32(out, dataBytes);
  for (float s : samples) {
    // NaN and infinities become silence, as lround has no usable result for them. The clamp keeps
    // the product within -32767..32767, so the cast below cannot overflow; 0.5 gives 16383.5,
    // rounded to 16384.
    const float clipped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    const auto v = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
    PutU16(out, static_cast<std::uint16_t>(v));
  }
  return WriteFileChecked(path, out, error);
}

bool WavFile::Read(const std::string& path, std::vector<float>& samples, int& sampleRate) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::array<unsigned char, 44> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
  if (std::memcmp(header.data(), "RIFF", 4) != 0 || std::memcmp(header.data() + 8, "WAVEfmt ", 8) != 0 ||
      GetU16(header.data() + 20) != 1 || GetU16(header.data() + 22) != 1 || GetU16(header.data() + 34) != 16 ||
      std::memcmp(header.data() + 36, "data", 4) != 0)
    return false;
  // Every check comes before this line, so a false return leaves both outputs untouched.
  sampleRate = static_cast<int>(GetU32(header.data() + 24));
  // The data as far as the file really holds it, whatever the header claims.
  const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Halving drops an odd last byte: a header claiming 200 bytes with 151 present gives 75 samples.
  const std::size_t count = std::min<std::size_t>(GetU32(header.data() + 40), data.size()) / 2;
  samples.assign(count, 0.0f);
  for (std::size_t i = 0; i < count; ++i) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data() + 2 * i);
    // The cast to int16 brings the sign back: bytes 01 80 read as 0x8001, which is -32767 and so
    // -1.0.
    samples[i] = static_cast<float>(static_cast<std::int16_t>(GetU16(bytes))) / 32767.0f;
  }
  return true;
}

}  // namespace engine
