#include "engine/backend/offscreen/OffscreenFrames.h"

#include "engine/backend/native/PngWriter.h"
#include "engine/render/gl/GlFrameCapture.h"
#include "engine/render/gl/GlOffscreenTarget.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

OffscreenFrames::OffscreenFrames() = default;

OffscreenFrames::~OffscreenFrames() {
  // The GPU objects go while the context is still current.
  picture_.reset();
  renderer_.reset();
}

bool OffscreenFrames::Open(int width, int height, std::string& error) {
  if (!context_.Create(error)) return false;
  renderer_ = std::make_unique<GlRenderer>();
  std::string why;
  if (!renderer_->Init(why)) {
    error = "the renderer cannot start: " + why;
    return false;
  }
  // One sample a pixel here: the renderer antialiases into a buffer of its own and
  // resolves into this picture.
  picture_ = std::make_unique<GlOffscreenTarget>(width, height, 0);
  if (!picture_->IsComplete()) {
    error = "the offscreen picture of " + std::to_string(width) + "x" + std::to_string(height) +
            " cannot be made (GL framebuffer incomplete)";
    return false;
  }
  renderer_->SetTarget(picture_->DrawFramebuffer());
  return true;
}

bool OffscreenFrames::Save(const std::filesystem::path& path, std::string& error) const {
  picture_->Resolve();
  return PngWriter::Write(path, GlFrameCapture::Read(picture_->ReadFramebuffer(), Width(), Height()), error);
}

int OffscreenFrames::Width() const { return picture_ ? picture_->Width() : 0; }
int OffscreenFrames::Height() const { return picture_ ? picture_->Height() : 0; }

}  // namespace engine
