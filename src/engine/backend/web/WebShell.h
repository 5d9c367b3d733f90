#pragma once

#include <functional>
#include <string>

#include "engine/app/App.h"
#include "engine/backend/web/WebCanvas.h"
#include "engine/backend/web/WebGlContext.h"
#include "engine/backend/web/WebPageLifecycle.h"
#include "engine/backend/web/WebPointer.h"
#include "engine/backend/web/WebRendererSlot.h"

namespace engine {

// The game's page: runs the app one frame per browser animation frame on the canvas
// "#canvas", with the page's touches and mouse, its size and pixel ratio, its
// visibility and the WebGL2 context's loss and return. While the context is lost no
// frame runs (the game waits with its picture); on its return the renderer is remade.
//
// Frame times come from the page's clock through FrameClock::ClampSystemDelta. While
// the page is hidden no frame runs; the first frame after its return is one nominal
// frame long, so the game never jumps ahead by the time it was away.
//
// Tests read the page through the hook window.roadfillTest (see docs/web.md).
class WebShell {
 public:
  static constexpr const char* kCanvasSelector = "#canvas";

  // Tells the test hook the app's own part of its state: JSON members, no braces.
  using StateReporter = std::function<std::string()>;

  // drawing false: frames are only cleared until StartDrawing (?render=off).
  explicit WebShell(WebRendererSlot::Factory renderer, bool drawing = true);
  ~WebShell();
  WebShell(const WebShell&) = delete;
  WebShell& operator=(const WebShell&) = delete;

  // False when the browser gives no WebGL2 context (the page says so).
  bool Ready() const { return context_.Created(); }
  WebPointer& Pointer() { return pointer_; }
  const WebCanvas& Canvas() const { return canvas_; }
  // What the app's platform gets as its renderer.
  FrameSystem* Renderer() { return &renderer_; }

  // Starts the frames of a booted app and returns; the page runs the app from then on,
  // for the page's life (the shell and the app must outlive main).
  void Run(App& app, StateReporter reporter = {});

  // The test hook's answer: one JSON object.
  std::string TestState();
  // The next drawn frame's pixels are sampled for the test hook (a grid of 8 x 8).
  void SampleNextFrame() { sampleNextFrame_ = true; }
  // From the next frame on the game is drawn (a page opened with ?render=off).
  void StartDrawing() { renderer_.StartDrawing(); }

  static WebShell* Current() { return current_; }

 private:
  static void FrameThunk(void* self);
  void Frame();
  // Hands the app the page's safe area (after every resize: a rotation moves the notch).
  void PassSafeArea();
  void OnPageVisibility(bool hidden);
  void SampleFrame();

  static WebShell* current_;
  WebCanvas canvas_{kCanvasSelector};
  WebGlContext context_{kCanvasSelector};
  WebPointer pointer_{kCanvasSelector};
  WebPageLifecycle lifecycle_;
  WebRendererSlot renderer_;
  App* app_ = nullptr;
  StateReporter reporter_;
  double lastFrameMs_ = -1.0;  // negative: the next frame is a nominal one
  unsigned long long frames_ = 0;
  bool paused_ = false;
  bool sampleNextFrame_ = false;
  int sampledColours_ = -1;  // distinct colours in the last sample; -1 before any
  bool announcedReady_ = false;
  bool rendererDropped_ = false;
};

}  // namespace engine
