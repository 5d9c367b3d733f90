/*
 * Names log levels for printed lines.
 */
#include "engine/core/LogLevel.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value that matches no enumerator.
  return "?";
}

}  // namespace engine
