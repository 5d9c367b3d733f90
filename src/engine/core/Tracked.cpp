#include "engine/core/Tracked.h"

#include <cstddef>
#include <vector>

namespace engine {

// Life blocks come from a free list of fixed-size slots: a level's build and teardown
// make and drop thousands (one for every object queued to wake, every road cell's
// handle), and a slot costs a pointer swap where the heap costs a malloc and a free.
// Slots are never given back to the heap, so a block released late (a static's handle
// at exit) still lands in valid memory; their number is the most handles ever alive at
// once. Under AddressSanitizer blocks come from the heap, so misuse is still caught.
#if defined(__SANITIZE_ADDRESS__)

Tracked::LifeBlock* Tracked::NewLife(const Tracked* target) { return new LifeBlock{target, 1}; }
void Tracked::FreeLife(LifeBlock* block) { delete block; }

#else

namespace {

union Slot {
  Tracked::LifeBlock block;
  Slot* next;
};

constexpr std::size_t kSlotsPerChunk = 1024;
Slot* g_free = nullptr;

void Grow() {
  // Deliberately never freed (see above).
  Slot* chunk = new Slot[kSlotsPerChunk];
  for (std::size_t i = 0; i < kSlotsPerChunk; ++i) {
    chunk[i].next = g_free;
    g_free = &chunk[i];
  }
}

}  // namespace

Tracked::LifeBlock* Tracked::NewLife(const Tracked* target) {
  if (g_free == nullptr) Grow();
  Slot* slot = g_free;
  g_free = slot->next;
  slot->block = LifeBlock{target, 1};
  return &slot->block;
}

void Tracked::FreeLife(LifeBlock* block) {
  Slot* slot = reinterpret_cast<Slot*>(block);
  slot->next = g_free;
  g_free = slot;
}

#endif

}  // namespace engine
