/*
 * Logs a warning on each call and returns the same constant string.
 */
#include "engine/services/NullUuidGenerator.h"

#include "engine/core/Log.h"

namespace engine {

std::string NullUuidGenerator::NewUuid() {
  Log::Warning("uuid: no generator is installed; handing out the nil UUID");
  return kNilUuid;
}

}  // namespace engine
