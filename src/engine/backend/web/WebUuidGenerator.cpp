#include "engine/backend/web/WebUuidGenerator.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>

namespace {

// Fills the bytes from the platform's cryptographic source. A browser without one (an
// old WebView, a page outside a secure context) gets them from Math.random mixed with
// the clock instead: weaker, but an anonymous install id needs only to be unlikely to
// repeat, and a nil id saved for good would tag every such install alike.
// clang-format off
EM_JS(void, roadfill_random_bytes, (std::uint8_t * bytes, int count), {
  var target = HEAPU8.subarray(bytes, bytes + count);
  try {
    if (typeof crypto !== "undefined" && crypto.getRandomValues) {
      crypto.getRandomValues(target);
      return;
    }
  } catch (e) {
  }
  var clock = Date.now() ^ Math.floor((typeof performance !== "undefined" ? performance.now() : 0) * 1000);
  for (var i = 0; i < count; i++) {
    target[i] = (Math.floor(Math.random() * 256) ^ (clock >>> ((i % 4) * 8))) & 255;
  }
});
// clang-format on

}  // namespace

namespace engine {

std::string WebUuidGenerator::NewUuid() {
  std::array<std::uint8_t, 16> bytes{};
  roadfill_random_bytes(bytes.data(), static_cast<int>(bytes.size()));
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0f]);
  }
  return text;
}

}  // namespace engine
