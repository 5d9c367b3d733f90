/*
 * Reads a colour from hex text or from an array of numbers into four float channels. Alpha stays 1
 * when it is not given, and out is written only on success.
 */
#include "engine/content/ContentValue.h"

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ContentValue<Color>::Read(const Json& json, Color& out) {
  if (json.is_string()) {
    const std::string text = json.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The length check above leaves 6 or 8 digits, so text[i + 1] is always in range. "#ff8000"
    // gives 255, 128 and 0, which become 1, about 0.502 and 0.
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
      const int hi = HexDigit(text[i]);
      const int lo = HexDigit(text[i + 1]);
      if (hi < 0 || lo < 0) return false;
      channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  if (!json.is_array() || (json.size() != 3 && json.size() != 4)) return false;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (!ContentValue<float>::Read(json[i], channels[i])) return false;
    if (channels[i] < 0.0f || channels[i] > 1.0f) return false;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace engine
