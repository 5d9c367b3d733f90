/*
 * Pairs a raw pointer with a counted share of the target's life block. Building or copying a
 * handle takes a reference and destroying it gives one back, while every read goes through Get(),
 * which asks the block before it hands out the pointer.
 */
#pragma once

#include <cstddef>
#include <utility>

#include "engine/core/Tracked.h"

namespace engine {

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
  // Takes over the source's reference, so the count stays as it was.
  Ref(Ref&& other) noexcept
      : target_(std::exchange(other.target_, nullptr)), life_(std::exchange(other.life_, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}
  ~Ref() { Tracked::Release(life_); }

  // The by-value parameter already holds its own reference; after the swap its destructor releases
  // the old one, which makes self-assignment harmless.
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
