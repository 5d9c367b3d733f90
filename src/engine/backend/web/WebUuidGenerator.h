#pragma once

#include <string>

#include "engine/services/UuidGenerator.h"

namespace engine {

// Version 4 UUIDs from the browser's crypto.getRandomValues. That one works in every
// page, where crypto.randomUUID exists only on https and localhost (a phone playing
// from a computer on the same network has neither). A browser without either gets
// the nil UUID with a warning, never an id from a guessable source.
class WebUuidGenerator final : public UuidGenerator {
 public:
  std::string NewUuid() override;
};

}  // namespace engine
