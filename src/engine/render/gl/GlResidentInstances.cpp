#include "engine/render/gl/GlResidentInstances.h"

#include <algorithm>

namespace engine {

GlResidentInstances::~GlResidentInstances() {
  if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

void GlResidentInstances::Update(const std::vector<DrawBatch>& batches, const std::vector<char>& kept,
                                 std::vector<GLintptr>& offsets) {
  constexpr auto kStride = static_cast<GLsizeiptr>(sizeof(MeshInstance));
  sentBytes_ = 0;
  if (buffer_ == 0) glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Whether the looks that need a new place still find room past the end; if not,
  // every look is placed again from the start, in a buffer large enough for all.
  GLsizeiptr wanted = 0, all = 0;
  for (std::size_t i = 0; i < batches.size(); ++i) {
    if (!kept[i]) continue;
    const std::size_t count = batches[i].instances.size();
    const auto room = static_cast<GLsizeiptr>(Room(count)) * kStride;
    all += room;
    const auto found = places_.find(KeyOf(batches[i]));
    if (found == places_.end() || found->second.capacity < count) wanted += room;
  }
  if (end_ + wanted > capacity_) {
    places_.clear();
    end_ = 0;
    if (all > capacity_) {
      capacity_ = std::max<GLsizeiptr>(all * 2, 64 * 1024);
      glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_DYNAMIC_DRAW);
      ++GlBufferAllocations();
    }
  }
  for (std::size_t i = 0; i < batches.size(); ++i) {
    if (!kept[i]) continue;
    const DrawBatch& batch = batches[i];
    const std::size_t count = batch.instances.size();
    Place& place = places_[KeyOf(batch)];
    if (place.capacity < count) {
      place.capacity = Room(count);
      place.offset = end_;
      place.filled = false;
      end_ += static_cast<GLsizeiptr>(place.capacity) * kStride;
    }
    if (!place.filled || place.sources != batch.sources) {
      const auto bytes = static_cast<GLsizeiptr>(count) * kStride;
      glBufferSubData(GL_ARRAY_BUFFER, place.offset, bytes, batch.instances.data());
      sentBytes_ += static_cast<std::size_t>(bytes);
      place.sources = batch.sources;
      place.filled = true;
    }
    offsets[i] = place.offset;
  }
}

}  // namespace engine
