#pragma once

#include <cstdint>
#include <utility>

namespace engine {

// Anything a handle may point at (scene objects, components). When it dies its life
// block is told, so every handle to it reads as empty from then on. The block is
// created on the first handle and reference-counted without atomics: the whole game
// runs on one thread.
class Tracked {
 public:
  struct LifeBlock {
    const Tracked* target;
    std::uint32_t refs;
  };

  Tracked() = default;
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() {
    if (life_ != nullptr) {
      life_->target = nullptr;
      Release(life_);
    }
  }

  // True once destruction has been asked for and is waiting for its point in the
  // frame: the target is still whole, but no routine of its should run again.
  virtual bool IsDying() const { return false; }

  LifeBlock* AcquireLife() const {
    if (life_ == nullptr) life_ = NewLife(this);
    ++life_->refs;
    return life_;
  }

  // Every handle reads as empty from now on, while the target is still whole: what the
  // destructor does, done ahead of it (the scene deletes some destroyed objects frames
  // after their destruction).
  void EmptyHandles() const {
    if (life_ == nullptr) return;
    life_->target = nullptr;
    Release(std::exchange(life_, nullptr));
  }

  static void Release(LifeBlock* block) {
    if (block != nullptr && --block->refs == 0) FreeLife(block);
  }

 private:
  // A fresh block with one reference, and a block's return (Tracked.cpp).
  static LifeBlock* NewLife(const Tracked* target);
  static void FreeLife(LifeBlock* block);

  mutable LifeBlock* life_ = nullptr;
};

}  // namespace engine
