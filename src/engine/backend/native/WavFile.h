#pragma once

#include <string>
#include <vector>

namespace engine {

// A mono 16-bit PCM .wav file, what every player opens.
class WavFile {
 public:
  // Writes samples (-1..1; anything beyond is clipped, not wrapped) at sampleRate to
  // path; false with the reason in error ("cannot write FILE: ...") when the file
  // cannot be written whole and closed.
  static bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error);
  // Reads a file Write made back into samples; false when it is not one.
  static bool Read(const std::string& path, std::vector<float>& samples, int& sampleRate);
};

}  // namespace engine
