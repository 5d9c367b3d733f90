#include "engine/backend/native/LibuuidGenerator.h"

#include <uuid/uuid.h>

namespace engine {

std::string LibuuidGenerator::NewUuid() {
  uuid_t id;
#ifdef __EMSCRIPTEN__
  // Emscripten's libuuid has only uuid_generate: version 4 from crypto.getRandomValues.
  uuid_generate(id);
#else
  uuid_generate_random(id);
#endif
  char text[37];  // 36 characters and the terminator
  uuid_unparse_lower(id, text);
  return std::string(text, 36);
}

}  // namespace engine
