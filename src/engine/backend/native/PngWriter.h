#pragma once

#include <filesystem>
#include <string>

#include "engine/render/RgbaImage.h"

namespace engine {

// Writes a captured frame as a PNG file (stb_image_write), for any backend that renders.
class PngWriter {
 public:
  // false with the reason in error when the file cannot be written.
  static bool Write(const std::filesystem::path& path, const RgbaImage& image, std::string& error);
};

}  // namespace engine
