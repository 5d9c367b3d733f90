#include "engine/render/SizeClassDraws.h"

#include <algorithm>

namespace engine {

std::uint32_t SizeClassDraws::ClassOf(std::uint32_t triangles) const {
  std::uint32_t slot = kSmallestClass;
  while (slot < triangles && slot < (1u << 30)) slot <<= classStep_;
  return slot;
}

void SizeClassDraws::Plan() {
  draws_.clear();
  // Textures ranked by first appearance, not by address, so the order of draws (and of
  // what wins where two surfaces lie in one plane) is the same from run to run.
  textureOrder_.clear();
  for (const Item& item : items_)
    if (std::find(textureOrder_.begin(), textureOrder_.end(), item.texture) == textureOrder_.end())
      textureOrder_.push_back(item.texture);
  auto rank = [&](const void* texture) {
    return std::find(textureOrder_.begin(), textureOrder_.end(), texture) - textureOrder_.begin();
  };
  std::stable_sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
    const auto ra = rank(a.texture), rb = rank(b.texture);
    if (ra != rb) return ra < rb;
    return ClassOf(a.triangles) < ClassOf(b.triangles);
  });
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    const std::uint32_t slot = ClassOf(item.triangles);
    if (draws_.empty() || draws_.back().texture != item.texture || draws_.back().slotTriangles != slot)
      draws_.push_back(Draw{item.texture, slot, i, 0});
    ++draws_.back().itemCount;
  }
}

}  // namespace engine
