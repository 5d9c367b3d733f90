#include "engine/render/gl/GlResidentInstances.h"

#include <algorithm>

namespace engine {

GlResidentInstances::~GlResidentInstances() {
  if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

namespace {
constexpr std::uint64_t kStretch = std::uint64_t{1} << 63;

// One piece of a batch's sources (DrawBatch::sources): a run's generation and either
// its whole run or the stretches of it taken. `at` moves past it; tokens[from, at)
// are the piece's, and it gave `count` instances.
struct Piece {
  std::size_t from = 0;
  std::size_t count = 0;
};
bool NextPiece(const std::vector<std::uint64_t>& tokens, std::size_t& at, Piece& piece) {
  if (at + 1 >= tokens.size()) return false;
  piece.from = at++;
  if ((tokens[at] & kStretch) == 0) {
    piece.count = tokens[at++] & 0xffffffffu;
    return true;
  }
  piece.count = 0;
  while (at < tokens.size() && (tokens[at] & kStretch) != 0) piece.count += tokens[at++] & 0xffffffffu;
  return true;
}
}  // namespace

// Sends the instances of the pieces that differ from what the place holds; from the
// first piece of another length on, everything (it all moved).
void GlResidentInstances::Send(Place& place, const DrawBatch& batch) {
  constexpr std::size_t kStride = sizeof(MeshInstance);
  const std::size_t count = batch.instances.size();
  std::size_t sendFrom = 0, sendTo = 0;  // instances, merged into as few uploads as can be
  auto flush = [&] {
    if (sendTo <= sendFrom) return;
    const auto bytes = static_cast<GLsizeiptr>((sendTo - sendFrom) * kStride);
    glBufferSubData(GL_ARRAY_BUFFER, place.offset + static_cast<GLintptr>(sendFrom * kStride), bytes,
                    batch.instances.data() + sendFrom);
    sentBytes_ += static_cast<std::size_t>(bytes);
  };
  auto mark = [&](std::size_t from, std::size_t to) {
    if (from != sendTo) {
      flush();
      sendFrom = from;
    }
    sendTo = to;
  };
  std::size_t done = 0;
  if (place.filled) {
    const std::vector<std::uint64_t>& had = place.sources;
    const std::vector<std::uint64_t>& has = batch.sources;
    std::size_t atOld = 0, atNew = 0;
    Piece old, now;
    while (NextPiece(has, atNew, now)) {
      if (!NextPiece(had, atOld, old) || old.count != now.count) break;
      const bool same =
          atOld - old.from == atNew - now.from && std::equal(had.begin() + static_cast<std::ptrdiff_t>(old.from),
                                                             had.begin() + static_cast<std::ptrdiff_t>(atOld),
                                                             has.begin() + static_cast<std::ptrdiff_t>(now.from));
      if (!same) mark(done, done + now.count);
      done += now.count;
    }
  }
  if (done < count) mark(done, count);
  flush();
  place.sources = batch.sources;
  place.filled = true;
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
    Send(place, batch);
    offsets[i] = place.offset;
  }
}

}  // namespace engine
