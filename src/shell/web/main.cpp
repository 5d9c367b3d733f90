// The game in the browser: the web shell runs the game once per animation frame.
// Address flags: ?bot lets the bot play; ?seed=N picks the game's random seed;
// ?log=info shows the info lines in the console (warnings and errors always show);
// ?replay plays back the recorded run (roadfill sim --record) the page was given as
// window.roadfillReplay, before it loaded (the browser tests do that); ?render=off
// leaves out the renderer (the frame is only cleared), for runs that check the game's
// logic on a machine without a GPU, where drawing costs the most; ?frame-costs keeps
// what each frame costs for the test hook (roadfill sim --frame-costs prints the same).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "engine/backend/web/WebLogSink.h"
#include "engine/backend/web/WebServices.h"
#include "engine/backend/web/WebShell.h"
#include "engine/render/gl/GlRenderer.h"
#include "shell/web/WebGame.h"

namespace {

// The value of ?name=value in the page's address, or "" (name alone gives "1").
// clang-format off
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
// clang-format on

// The text of window.roadfillReplay, or 0.
// clang-format off
EM_JS(char*, roadfill_replay_text, (), {
  var text = window["roadfillReplay"];
  if (typeof text !== "string") return 0;
  var size = lengthBytesUTF8(text) + 1;
  var copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
// clang-format on

std::string UrlFlag(const char* name) {
  char* value = roadfill_url_flag(name);
  if (value == nullptr) return {};
  std::string text(value);
  std::free(value);
  return text;
}

}  // namespace

// The page says why the game cannot start, in place of the loading bar.
// clang-format off
EM_JS(void, roadfill_show_failure, (const char* text), {
  if (Module["onGameFailed"]) Module["onGameFailed"](UTF8ToString(text));
});
// clang-format on

namespace {

// The GLES 3 renderer, on WebGL2 as it is. At two or more pixels per CSS pixel it draws
// without multisampling: the edges are fine already, and a phone would pay for every
// sample at its full resolution.
std::unique_ptr<engine::FrameSystem> MakeRenderer() {
  auto renderer = std::make_unique<engine::GlRenderer>();
  std::string error;
  if (!renderer->Init(error)) {
    engine::Log::Error("web: the renderer cannot start: " + error);
    return nullptr;
  }
  if (emscripten_get_device_pixel_ratio() >= 2.0) renderer->SetSamples(0);
  return renderer;
}

}  // namespace

int main() {
  // Everything lives for the page's life: main returns, the frames go on.
  static engine::WebLogSink log;
  engine::Log::SetSink(&log);
  if (UrlFlag("log") == "info") engine::Log::SetMinLevel(engine::LogLevel::Info);

  static engine::WebServices services;  // installed before the game, never let go
  const bool draw = UrlFlag("render") != "off";
  // Where the page's start goes (?log=info): ms since the navigation began.
  const double startedMs = emscripten_get_now();
  static engine::WebShell shell(&MakeRenderer, draw);
  const double shellMs = emscripten_get_now();
  if (!shell.Ready()) {
    roadfill_show_failure("This browser cannot show the game: it gives no WebGL2 context.");
    return 1;
  }

  web::WebGame::Options options;
  options.bot = !UrlFlag("bot").empty();
  options.frameCosts = !UrlFlag("frame-costs").empty();
  const std::string seed = UrlFlag("seed");
  if (!seed.empty()) options.seed = std::strtoull(seed.c_str(), nullptr, 10);
  if (!UrlFlag("replay").empty()) {
    char* text = roadfill_replay_text();
    std::istringstream in(text != nullptr ? text : "");
    std::free(text);
    std::string error;
    options.replay = game::InputScript::Parse(in, error);
    if (!options.replay) {
      engine::Log::Error("web: the replay was refused: " + error);
      roadfill_show_failure("The replay could not be read.");
      return 1;
    }
  }
  engine::Platform platform;
  platform.pointer = &shell.Pointer();
  platform.renderer = shell.Renderer();
  platform.screen = engine::ScreenSize{shell.Canvas().WidthPx(), shell.Canvas().HeightPx(),
                                       static_cast<float>(shell.Canvas().DevicePixelRatio())};
  static web::WebGame game(platform, options);
  std::string problems;
  if (!game.Boot(problems)) {
    engine::Log::Error("web: the content was refused:\n" + problems);
    roadfill_show_failure("The game's content is damaged. Reload the page; if it stays, the build is broken.");
    return 1;
  }
  engine::Log::Info([&] {
    const double bootedMs = emscripten_get_now();
    return "web: the code ran at " + std::to_string(static_cast<int>(startedMs)) +
           " ms; the WebGL context and the renderer took " + std::to_string(static_cast<int>(shellMs - startedMs)) +
           " ms, the content's boot " + std::to_string(static_cast<int>(bootedMs - shellMs)) + " ms";
  });
  shell.Run(game, [] { return game.TestState(); });
  return 0;
}
