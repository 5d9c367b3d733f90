/*
 * Prints log lines to stderr.
 */
#include "engine/core/ConsoleLogSink.h"

#include <cstdio>

namespace engine {

void ConsoleLogSink::Write(LogLevel level, std::string_view text) {
  // The precision carries the length because a string_view need not be null-terminated.
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

ConsoleLogSink& ConsoleLogSink::Shared() {
  static ConsoleLogSink sink;
  return sink;
}

}  // namespace engine
