#pragma once

// A run of the shipped game on a probe road (RunFixture), drawn offscreen by the real
// renderer (RenderFixture): what a picture test of the game starts from.
#include <string>

#include "RenderFixture.h"
#include "RunFixture.h"

namespace picture_run {

// The renderer is made at width x height and left detached, so frames step without
// drawing until View().Attach(true) or a Draw; the level's field is built. A test
// begins with ASSERT_TRUE(run.Ready()): the machine may give no GL context.
class PictureRun : public run_fixture::RunFixture {
 public:
  PictureRun(const std::string& fieldValues, int width, int height)
      : RunFixture(fieldValues), view_(Session().GetEngine(), width, height) {
    if (!view_.Ready()) return;
    view_.Attach(false);
    WaitForField();
  }

  bool Ready() const { return view_.Ready(); }
  render_fixture::OffscreenRenderer& View() { return view_; }

 private:
  render_fixture::OffscreenRenderer view_;
};

}  // namespace picture_run
