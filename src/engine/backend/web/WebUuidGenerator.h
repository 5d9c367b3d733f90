#pragma once

#include <string>

#include "engine/services/UuidGenerator.h"

namespace engine {

// Version 4 UUIDs from the browser's crypto.getRandomValues. That one works in every
// page, where crypto.randomUUID exists only on https and localhost (a phone playing
// from a computer on the same network has neither). A browser without either gets
// its bytes from Math.random and the clock: an anonymous id is no secret, it only has
// to differ from other installs' (the nil UUID for all of them would not).
class WebUuidGenerator final : public UuidGenerator {
 public:
  std::string NewUuid() override;
};

}  // namespace engine
