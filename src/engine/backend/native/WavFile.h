#pragma once

#include <string>
#include <vector>

namespace engine {

// A mono 16-bit PCM .wav file, what every player opens.
class WavFile {
 public:
  // Writes samples (-1..1; anything beyond is clipped, not wrapped) at sampleRate to
  // path; false when the file cannot be written.
  static bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate);
  // Reads a file Write made back into samples; false when it is not one.
  static bool Read(const std::string& path, std::vector<float>& samples, int& sampleRate);
};

}  // namespace engine
