#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/SceneDrawList.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

// The colour pass's instances of the looks drawn on their own (the road's many-copy
// blocks, most of a frame's instances), kept on the GPU between frames: each look has
// a place in one grow-only buffer, and of its instances only those the draw list took
// from other cells, other instances or changed ones than last frame are sent again
// (DrawBatch::sources). A look that outgrows its place gets a new one at the
// buffer's end; when the end is reached every look is placed again from the start (and
// the buffer grows, a driver allocation, only when they do not fit it).
class GlResidentInstances {
 public:
  GlResidentInstances() = default;
  GlResidentInstances(const GlResidentInstances&) = delete;
  GlResidentInstances& operator=(const GlResidentInstances&) = delete;
  ~GlResidentInstances();

  // Places batches[i] for every i with kept[i] set, sends what changed, and sets
  // offsets[i] to where its instances start in Buffer().
  void Update(const std::vector<DrawBatch>& batches, const std::vector<char>& kept, std::vector<GLintptr>& offsets);
  GLuint Buffer() const { return buffer_; }
  // Bytes of instances sent by the last Update.
  std::size_t SentBytes() const { return sentBytes_; }

 private:
  using Key = LookKey;
  using KeyHash = LookKeyHash;
  struct Place {
    GLintptr offset = 0;
    std::size_t capacity = 0;  // instances
    bool filled = false;
    std::vector<std::uint64_t> sources;  // of what it holds
  };
  void Send(Place& place, const DrawBatch& batch);
  static Key KeyOf(const DrawBatch& batch) { return {batch.mesh.get(), batch.material.get(), batch.castsShadows}; }
  // Room for this many instances and some growth, so a look that gains a few copies
  // as the road comes into view keeps its place.
  static std::size_t Room(std::size_t count) { return count + count / 4 + 16; }

  GLuint buffer_ = 0;
  GLsizeiptr capacity_ = 0;
  GLsizeiptr end_ = 0;
  std::unordered_map<Key, Place, KeyHash> places_;
  std::size_t sentBytes_ = 0;
};

}  // namespace engine
