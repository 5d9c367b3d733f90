#include "engine/backend/native/PngWriter.h"

#include <stb_image_write.h>

#include <vector>

#include "engine/files/CheckedFileWrite.h"

namespace engine {

namespace {

// The colour channels alone when every pixel is opaque (as read-back frames are), or
// nothing when some pixel is not.
std::vector<std::uint8_t> OpaqueRgb(const RgbaImage& image) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(image.pixels.size() / 4 * 3);
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    if (image.pixels[i + 3] != 255) return {};
    rgb.insert(rgb.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>(i),
               image.pixels.begin() + static_cast<std::ptrdiff_t>(i + 3));
  }
  return rgb;
}

// stb hands the encoded file over in pieces.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

bool PngWriter::Write(const std::filesystem::path& path, const RgbaImage& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    error = "screenshot: no picture to write";
    return false;
  }
  // An opaque picture is written without its alpha channel: a smaller file, the same picture.
  const std::vector<std::uint8_t> rgb = OpaqueRgb(image);
  // Encoded in memory and written by a checked write: stb's own file writer reports a
  // full disk as success.
  std::string png;
  const int encoded =
      rgb.empty()
          ? stbi_write_png_to_func(Append, &png, image.width, image.height, 4, image.pixels.data(), image.width * 4)
          : stbi_write_png_to_func(Append, &png, image.width, image.height, 3, rgb.data(), image.width * 3);
  if (encoded == 0) {
    error = "screenshot: cannot encode the picture for " + path.string();
    return false;
  }
  if (!WriteFileChecked(path, png, error)) {
    error = "screenshot: " + error;
    return false;
  }
  return true;
}

}  // namespace engine
