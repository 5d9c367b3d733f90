/*
 * Draws and saves the asked-for frames by walking a list sorted by frame with one cursor, next_.
 * After Open, each frame needs BeforeFrame and then AfterFrame, with frame numbers rising from 1.
 * What the cursor has not passed at the end is what Missed reports.
 */
#include "shell/headless/SimPictures.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/render/gl/GlRenderer.h"

namespace game {

SimPictures::SimPictures(std::vector<SimPicture> pictures) : pictures_(std::move(pictures)) {
  // Stable, so pictures of the same frame are saved in the order given.
  std::stable_sort(pictures_.begin(), pictures_.end(),
                   [](const SimPicture& a, const SimPicture& b) { return a.frame < b.frame; });
}

bool SimPictures::Open(int width, int height, std::string& error) { return frames_.Open(width, height, error); }

void SimPictures::SetDrawOverlay(bool draw) { frames_.Renderer().SetDrawOverlay(draw); }

void SimPictures::BeforeFrame(std::uint64_t frame, engine::Engine& engine) {
  const bool draw =
      pictures_.empty() || (next_ < pictures_.size() && static_cast<std::uint64_t>(pictures_[next_].frame) == frame);
  // A null renderer leaves the frame undrawn, also once the last picture is taken.
  engine.SetRenderer(draw ? &frames_.Renderer() : nullptr);
  drawn_ = draw;
}

bool SimPictures::AfterFrame(std::uint64_t frame, std::string& error) {
  // Several pictures may share a frame: with frames 30, 30 and 60, frame 30 moves next_ from 0 to
  // 2. A failed save leaves next_ on its picture.
  for (; next_ < pictures_.size() && static_cast<std::uint64_t>(pictures_[next_].frame) == frame; ++next_) {
    const SimPicture& picture = pictures_[next_];
    if (!frames_.Save(picture.path, error)) return false;
    const nlohmann::json line = {{"screenshot", picture.path},
                                 {"frame", picture.frame},
                                 {"width", frames_.Width()},
                                 {"height", frames_.Height()}};
    // Without the replace handler, dump throws on a path that is not valid UTF-8.
    std::printf("%s\n", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  }
  return true;
}

std::optional<engine::RenderStats> SimPictures::DrawnFrameStats() const {
  if (!drawn_) return std::nullopt;
  return frames_.Renderer().LastFrame();
}

const engine::RenderStats& SimPictures::Maximum() const { return frames_.Renderer().Maximum(); }

std::optional<SimPicture> SimPictures::Missed() const {
  if (next_ >= pictures_.size()) return std::nullopt;
  return pictures_[next_];
}

}  // namespace game
