#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// How the renderer draws many different meshes in few draw calls. A draw call can only
// repeat one run of vertices, so meshes are grouped by size class instead of by mesh:
// every instance of a class gets a slot of the class's triangle count, reads its own
// mesh's corners from a shared store (GlMeshAtlas) and leaves the rest of the slot empty.
// Classes grow by a factor (2 or 4: a slot is never more than that many times the
// mesh), and a frame makes at most one draw per class and texture, however many kinds
// of parts it shows. The larger factor makes fewer draws and more empty corners.
//
// Plan takes one item per batch to draw, in the draw list's order, and sorts them into
// draws: textures in the order they first appear, then classes from small to large,
// then the items' own order. Pure bookkeeping, no GL: the renderer fills and draws.
class SizeClassDraws {
 public:
  static constexpr std::uint32_t kSmallestClass = 16;

  struct Item {
    const void* texture = nullptr;  // what the draw binds (nullptr: none)
    std::uint32_t triangles = 0;
    std::uint32_t batch = 0;  // the caller's index
  };
  struct Draw {
    const void* texture = nullptr;
    std::uint32_t slotTriangles = 0;  // the size class
    std::uint32_t firstItem = 0;      // in Items()
    std::uint32_t itemCount = 0;
  };

  // classStep: each class holds 2^classStep times the triangles of the one before (1 or 2).
  explicit SizeClassDraws(int classStep = 1) : classStep_(classStep == 2 ? 2 : 1) {}

  // The smallest class that holds a mesh of this many triangles.
  std::uint32_t ClassOf(std::uint32_t triangles) const;

  void Clear() { items_.clear(); }
  void Add(const Item& item) { items_.push_back(item); }
  // Sorts the items added since Clear and groups them into Draws().
  void Plan();
  const std::vector<Item>& Items() const { return items_; }
  const std::vector<Draw>& Draws() const { return draws_; }

 private:
  int classStep_;
  std::vector<Item> items_;
  std::vector<Draw> draws_;
  std::vector<const void*> textureOrder_;
};

}  // namespace engine
