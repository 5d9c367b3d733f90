// The game in the browser: the page's shell runs the game once per animation frame.
// Address flags: ?bot lets the bot play; ?seed=N picks the game's random seed;
// ?log=info shows the info lines in the console (warnings and errors always show).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>

#include "engine/backend/web/WebLogSink.h"
#include "engine/backend/web/WebShell.h"
#include "web/WebGame.h"

namespace {

// The value of ?name=value in the page's address, or "" (name alone gives "1").
EM_JS(char*, roadfill_url_flag, (const char* name), {
  var value = null;
  try {
    value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  } catch (e) {
  }
  if (value === null) return 0;
  if (value === "") value = "1";
  var size = lengthBytesUTF8(value) + 1;
  var text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});

std::string UrlFlag(const char* name) {
  char* value = roadfill_url_flag(name);
  if (value == nullptr) return {};
  std::string text(value);
  std::free(value);
  return text;
}

}  // namespace

int main() {
  // The shell and the game live for the page's life: main returns, the frames go on.
  static engine::WebLogSink log;
  engine::Log::SetSink(&log);
  if (UrlFlag("log") == "info") engine::Log::SetMinLevel(engine::LogLevel::Info);
  static engine::WebShell shell;
  if (!shell.Ready()) return 1;

  web::WebGame::Options options;
  options.bot = !UrlFlag("bot").empty();
  const std::string seed = UrlFlag("seed");
  if (!seed.empty()) options.seed = std::strtoull(seed.c_str(), nullptr, 10);
  static web::WebGame game(shell.Pointer(), options);
  if (!game.Boot()) return 1;
  shell.Run(game);
  return 0;
}
