#pragma once

#include <string>

namespace engine {

// Random UUIDs (RFC 4122 version 4) from the platform's own generator, never from
// the game's seeded random source: an install's id must differ from every other's.
class UuidGenerator {
 public:
  virtual ~UuidGenerator() = default;
  // 36 characters: lower-case hexadecimal in groups of 8, 4, 4, 4 and 12, joined by hyphens.
  virtual std::string NewUuid() = 0;
};

}  // namespace engine
