#pragma once

// Pictures of the game drawn offscreen by the real renderer (EGL on Mesa's
// surfaceless platform, so no window or display server), read back and saved as PNG
// under the build folder's render-shots/ for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/backend/native/PngWriter.h"
#include "engine/backend/offscreen/EglOffscreenContext.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/gl/GlFrameCapture.h"
#include "engine/render/gl/GlOffscreenTarget.h"
#include "engine/render/gl/GlRenderer.h"

namespace render_fixture {

// One GL context for the whole test program; nullptr (with a failed test) when the
// machine cannot give one.
inline engine::EglOffscreenContext* SharedContext() {
  static std::unique_ptr<engine::EglOffscreenContext> context;
  static std::string error;
  if (!context && error.empty()) {
    auto made = std::make_unique<engine::EglOffscreenContext>();
    if (made->Create(error))
      context = std::move(made);
    else if (error.empty())
      error = "no EGL context";
  }
  EXPECT_TRUE(context) << error;
  return context.get();
}

// The renderer drawing one engine's scene into an offscreen picture of a given size.
class OffscreenRenderer {
 public:
  OffscreenRenderer(engine::Engine& engine, int width, int height) : engine_(engine) {
    if (SharedContext() == nullptr) return;
    target_ = std::make_unique<engine::GlOffscreenTarget>(width, height, 0);  // the renderer antialiases
    EXPECT_TRUE(target_->IsComplete());
    renderer_ = std::make_unique<engine::GlRenderer>();
    std::string error;
    ready_ = renderer_->Init(error);
    EXPECT_TRUE(ready_) << error;
    renderer_->SetTarget(target_->DrawFramebuffer());
    renderer_->Resize(width, height, 1.0f);
    engine.SetRenderer(renderer_.get());
  }
  ~OffscreenRenderer() {
    if (engine_.Renderer() == renderer_.get()) engine_.SetRenderer(nullptr);
  }

  bool Ready() const { return ready_; }
  // Frames are drawn only while attached (long runs step without drawing).
  void Attach(bool attached) { engine_.SetRenderer(attached ? renderer_.get() : nullptr); }
  // Draws the scene as it stands, without stepping it.
  void DrawNow() { renderer_->DrawFrame(); }
  engine::GlRenderer& Renderer() { return *renderer_; }

  // The last drawn frame, saved as render-shots/<name>.png.
  engine::RgbaImage Capture(const std::string& name) {
    target_->Resolve();
    engine::RgbaImage image =
        engine::GlFrameCapture::Read(target_->ReadFramebuffer(), target_->Width(), target_->Height());
    const std::filesystem::path folder = ROADFILL_RENDER_SHOTS_DIR;
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_TRUE(engine::PngWriter::Write(folder / (name + ".png"), image, error)) << error;
    return image;
  }

 private:
  engine::Engine& engine_;
  std::unique_ptr<engine::GlOffscreenTarget> target_;
  std::unique_ptr<engine::GlRenderer> renderer_;
  bool ready_ = false;
};

// Colour checks with tolerances: pictures are compared with what matters, never byte for byte.
inline float Distance(engine::Color a, engine::Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
inline float Luminance(engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
// How many pixels of a screen rectangle are within tolerance of a colour.
inline int CountNear(const engine::RgbaImage& image, engine::Vec2 min, engine::Vec2 max, engine::Color color,
                     float tolerance) {
  int count = 0;
  for (int y = std::max(0, static_cast<int>(min.y)); y < std::min(image.height, static_cast<int>(max.y)); ++y)
    for (int x = std::max(0, static_cast<int>(min.x)); x < std::min(image.width, static_cast<int>(max.x)); ++x)
      count += Distance(image.At(x, y), color) <= tolerance ? 1 : 0;
  return count;
}

}  // namespace render_fixture
