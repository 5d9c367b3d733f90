#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/offscreen/OffscreenFrames.h"
#include "engine/render/RenderStats.h"

namespace engine {
class Engine;
}

namespace game {

// One picture of roadfill sim --render: the frame it shows and the PNG it goes to.
// A picture given with no --screenshot has an empty path; one with no --at-frame, frame 0.
struct SimPicture {
  std::string path;
  long long frame = 0;  // frames count from 1
};

// roadfill sim --render: the run's frames drawn offscreen (EGL, no window) and the
// asked-for ones saved as PNG. Only the frames a picture is taken at are drawn (or
// every frame when no picture is asked for): the game steps the same either way, since
// drawing reads the scene and never changes it.
class SimPictures {
 public:
  explicit SimPictures(std::vector<SimPicture> pictures);

  // false with a one-line reason when this machine gives no GL context.
  bool Open(int width, int height, std::string& error);
  // false: the frames show the 3D scene without the screen overlay; after Open.
  void SetDrawOverlay(bool draw);
  // Before frame n: the renderer is the engine's render phase on the frames to draw.
  void BeforeFrame(std::uint64_t frame, engine::Engine& engine);
  // After frame n: saves the pictures of that frame and prints one JSON line each;
  // false with the reason when one cannot be written.
  bool AfterFrame(std::uint64_t frame, std::string& error);
  // The first picture the run ended before reaching, if any.
  std::optional<SimPicture> Missed() const;
  // What the last frame asked of the GPU, if it was drawn; the most any frame asked.
  std::optional<engine::RenderStats> DrawnFrameStats() const;
  const engine::RenderStats& Maximum() const;

 private:
  std::vector<SimPicture> pictures_;  // by frame
  std::size_t next_ = 0;              // the first picture not taken yet
  bool drawn_ = false;                // the current frame is drawn
  engine::OffscreenFrames frames_;
};

}  // namespace game
