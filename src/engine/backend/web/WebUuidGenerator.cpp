#include "engine/backend/web/WebUuidGenerator.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>

#include "engine/services/NullUuidGenerator.h"

namespace {

// Fills 16 bytes from the platform's cryptographic source; 0 when there is none.
// clang-format off
EM_JS(int, roadfill_random_bytes, (std::uint8_t * bytes, int count), {
  var source = (typeof crypto !== "undefined" && crypto.getRandomValues) ? crypto : null;
  if (!source) return 0;
  source.getRandomValues(HEAPU8.subarray(bytes, bytes + count));
  return 1;
});
// clang-format on

}  // namespace

namespace engine {

std::string WebUuidGenerator::NewUuid() {
  std::array<std::uint8_t, 16> bytes{};
  if (roadfill_random_bytes(bytes.data(), static_cast<int>(bytes.size())) == 0) {
    return NullUuidGenerator().NewUuid();
  }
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
