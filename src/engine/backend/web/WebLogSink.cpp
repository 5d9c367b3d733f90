/*
 * Builds the line in a std::string because a string_view need not end in a zero, which
 * UTF8ToString looks for; the level's number then picks the console method, 2 and up being errors.
 */
#include "engine/backend/web/WebLogSink.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {

// clang-format off
EM_JS(void, roadfill_console, (int level, const char* text), {
  var line = UTF8ToString(text);
  if (level >= 2) console.error(line);
  else if (level == 1) console.warn(line);
  else console.log(line);
});
// clang-format on

}  // namespace

namespace engine {

void WebLogSink::Write(LogLevel level, std::string_view text) {
  std::string line = "[";
  line += LogLevelName(level);
  line += "] ";
  line += text;
  roadfill_console(static_cast<int>(level), line.c_str());
}

}  // namespace engine
