/*
 * Drives the app from the browser's animation frames. Run sizes the app and starts the loop; each
 * Frame then settles the WebGL context and the canvas size before it steps the app. Visibility
 * changes arrive outside Frame and pause or resume the app and the loop together. A negative
 * lastFrameMs_ means there is no earlier frame to measure from. The exported test functions reach
 * the shell through current_ and do nothing, or return an empty object, when there is none.
 */
#include "engine/backend/web/WebShell.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>

#include "engine/time/FrameClock.h"

namespace {

// The page's loading screen goes once the first frame is drawn.
// clang-format off
EM_JS(void, roadfill_page_ready, (), {
  if (Module["onGameReady"]) Module["onGameReady"]();
});
// clang-format on

constexpr double kNominalFrameSeconds = 1.0 / 60.0;
constexpr int kSampleGrid = 8;

}  // namespace

extern "C" {

// The test hook's entry points (window.roadfillTest in the page).
EMSCRIPTEN_KEEPALIVE const char* roadfill_test_state() {
  // Static, so the returned pointer outlives the call; the next call overwrites the text.
  static std::string state;
  engine::WebShell* shell = engine::WebShell::Current();
  state = shell != nullptr ? shell->TestState() : "{}";
  return state.c_str();
}

EMSCRIPTEN_KEEPALIVE void roadfill_test_sample_frame() {
  if (engine::WebShell* shell = engine::WebShell::Current()) shell->SampleNextFrame();
}

EMSCRIPTEN_KEEPALIVE void roadfill_test_start_drawing() {
  if (engine::WebShell* shell = engine::WebShell::Current()) shell->StartDrawing();
}

}  // extern "C"

namespace engine {

WebShell* WebShell::current_ = nullptr;

WebShell::WebShell(WebRendererSlot::Factory renderer, bool drawing)
    : lifecycle_([this](bool hidden) { OnPageVisibility(hidden); }), renderer_(std::move(renderer), drawing) {
  current_ = this;
  canvas_.Update();
  pointer_.SetPixelScale(canvas_.CssToPixels(), canvas_.HeightPx());
}

WebShell::~WebShell() {
  // The loop holds a pointer to this shell from Run on, so it must stop first.
  if (app_ != nullptr) emscripten_cancel_main_loop();
  if (current_ == this) current_ = nullptr;
}

void WebShell::Run(App& app, StateReporter reporter) {
  app_ = &app;
  reporter_ = std::move(reporter);
  app_->Resize(canvas_.WidthPx(), canvas_.HeightPx(), static_cast<float>(canvas_.DevicePixelRatio()));
  PassSafeArea();
  // A change heard before Run was dropped because there was no app yet, so a page opened hidden is
  // paused here.
  if (lifecycle_.Hidden()) OnPageVisibility(true);
  // 0: the browser's animation frames; false: main returns and the page runs on.
  emscripten_set_main_loop_arg(&WebShell::FrameThunk, this, 0, false);
  // The pause made through OnPageVisibility came before the loop existed, so it is repeated now
  // that the loop is set.
  if (paused_) emscripten_pause_main_loop();
}

void WebShell::PassSafeArea() {
  const float* inset = canvas_.SafeAreaPx();
  app_->SetSafeArea(inset[0], inset[1], inset[2], inset[3]);
}

void WebShell::FrameThunk(void* self) { static_cast<WebShell*>(self)->Frame(); }

void WebShell::Frame() {
  const double nowMs = emscripten_get_now();
  if (context_.Lost()) {
    // The loop keeps calling while the context is lost; the flag lets the renderer go once per
    // loss.
    if (!rendererDropped_) {
      rendererDropped_ = true;
      renderer_.ContextLost();
    }
    lastFrameMs_ = -1.0;  // the game waits with its picture: no time passes for it
    return;
  }
  // A loss and return between two frames skips the branch above; ContextRestored drops the old
  // renderer itself, so that case works too.
  if (context_.TakeRestored()) {
    rendererDropped_ = false;
    renderer_.ContextRestored();
  }
  if (canvas_.Update()) {
    pointer_.SetPixelScale(canvas_.CssToPixels(), canvas_.HeightPx());
    app_->Resize(canvas_.WidthPx(), canvas_.HeightPx(), static_cast<float>(canvas_.DevicePixelRatio()));
    PassSafeArea();
  }
  // The first frame, and the first after a wait, counts as 1/60 s; otherwise 1000 ms to 1016 ms
  // gives 0.016 s before clamping.
  const double dt =
      lastFrameMs_ < 0.0 ? kNominalFrameSeconds : FrameClock::ClampSystemDelta((nowMs - lastFrameMs_) / 1000.0);
  lastFrameMs_ = nowMs;
  app_->Frame(dt);
  ++frames_;
  // Read in the same callback as the drawing: the context does not preserve its drawing buffer, so
  // the pixels may be gone once the browser has composited.
  if (sampleNextFrame_) SampleFrame();
  if (!announcedReady_) {
    announcedReady_ = true;
    roadfill_page_ready();
  }
}

void WebShell::OnPageVisibility(bool hidden) {
  // Repeats are dropped, so each pause of the loop is matched by one resume.
  if (app_ == nullptr || hidden == paused_) return;
  paused_ = hidden;
  pointer_.ReleaseAll();  // a finger down as the page went is up by its return
  app_->Pause(hidden);
  if (hidden) {
    emscripten_pause_main_loop();
  } else {
    // Keeps the time spent hidden out of the next step.
    lastFrameMs_ = -1.0;
    emscripten_resume_main_loop();
  }
}

void WebShell::SampleFrame() {
  sampleNextFrame_ = false;
  std::set<std::uint32_t> colours;
  for (int row = 0; row < kSampleGrid; ++row) {
    for (int column = 0; column < kSampleGrid; ++column) {
      // The centre of each grid cell: at a width of 800, column 0 gives 1 * 800 / 16 = 50 and
      // column 7 gives 15 * 800 / 16 = 750.
      const int x = (2 * column + 1) * canvas_.WidthPx() / (2 * kSampleGrid);
      const int y = (2 * row + 1) * canvas_.HeightPx() / (2 * kSampleGrid);
      std::array<std::uint8_t, 4> pixel{};
      glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
      // Packs red, green and blue into one number and leaves alpha out, so the set's size is the
      // count of distinct colours, from 1 to 64.
      colours.insert(static_cast<std::uint32_t>(pixel[0]) << 16 | static_cast<std::uint32_t>(pixel[1]) << 8 | pixel[2]);
    }
  }
  sampledColours_ = static_cast<int>(colours.size());
}

std::string WebShell::TestState() {
  char shell[400];
  const float* inset = canvas_.SafeAreaPx();
  std::snprintf(shell, sizeof shell,
                "{\"frames\":%llu,\"paused\":%s,\"widthPx\":%d,\"heightPx\":%d,\"devicePixelRatio\":%g,"
                "\"safeAreaPx\":[%g,%g,%g,%g],\"contextLost\":%s,\"drawing\":%s,\"sampledColours\":%d",
                frames_, paused_ ? "true" : "false", canvas_.WidthPx(), canvas_.HeightPx(), canvas_.DevicePixelRatio(),
                inset[0], inset[1], inset[2], inset[3], context_.Lost() ? "true" : "false",
                renderer_.Drawing() ? "true" : "false", sampledColours_);
  // The object is still open here: the reporter's text must be bare JSON members without braces,
  // which go in after a comma.
  std::string state = shell;
  const std::string game = reporter_ ? reporter_() : std::string();
  if (!game.empty()) state += "," + game;
  state += "}";
  return state;
}

}  // namespace engine
