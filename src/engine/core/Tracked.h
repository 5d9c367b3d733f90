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
    if (life_ == nullptr) life_ = new LifeBlock{this, 1};
    ++life_->refs;
    return life_;
  }

  static void Release(LifeBlock* block) {
    if (block != nullptr && --block->refs == 0) delete block;
  }

 private:
  mutable LifeBlock* life_ = nullptr;
};

// A non-owning handle that tests liveness: after the target is destroyed, Get()
// returns nullptr and the handle compares equal to an empty one.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target), life_(target ? target->AcquireLife() : nullptr) {}
  Ref(const Ref& other) : target_(other.target_), life_(other.life_) {
    if (life_) ++life_->refs;
  }
  Ref(Ref&& other) noexcept
      : target_(std::exchange(other.target_, nullptr)), life_(std::exchange(other.life_, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}
  ~Ref() { Tracked::Release(life_); }

  Ref& operator=(Ref other) noexcept {
    std::swap(target_, other.target_);
    std::swap(life_, other.life_);
    return *this;
  }

  T* Get() const { return (life_ != nullptr && life_->target != nullptr) ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* target_ = nullptr;
  Tracked::LifeBlock* life_ = nullptr;
};

}  // namespace engine
