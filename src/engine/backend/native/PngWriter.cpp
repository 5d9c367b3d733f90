#include "engine/backend/native/PngWriter.h"

#include <stb_image_write.h>

namespace engine {

bool PngWriter::Write(const std::filesystem::path& path, const RgbaImage& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    error = "screenshot: no picture to write";
    return false;
  }
  if (stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0) {
    error = "screenshot: cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace engine
