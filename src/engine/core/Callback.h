#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/Tracked.h"

namespace engine {

// A call to make later: a target and one of its operations, or a function that
// belongs to a target. A callback whose target has died is skipped, never run on a
// dead object. Two callbacks made from the same target and member function compare
// equal, so a listener can be removed with a fresh callback made the same way.
template <class... Args>
class Callback {
 public:
  Callback() = default;

  // target->method(args...), skipped once target is gone.
  template <class T, class Method>
  requires std::is_member_function_pointer_v<Method>
  static Callback Bind(T* target, Method method) {
    static_assert(sizeof(Method) <= kMethodBytes, "member function pointer too large");
    Callback c;
    c.target_ = Ref<const Tracked>(target);
    c.object_ = target;
    std::memcpy(c.method_.data(), &method, sizeof(Method));
    c.invoke_ = [](void* object, const MethodBytes& bytes, const Fn*, Args... args) {
      Method m;
      std::memcpy(&m, bytes.data(), sizeof(Method));
      (static_cast<T*>(object)->*m)(std::forward<Args>(args)...);
    };
    return c;
  }

  // fn(args...), skipped once owner is gone. Equal only to its own copies.
  template <class F>
  static Callback Owned(const Tracked* owner, F&& fn) {
    Callback c;
    c.target_ = Ref<const Tracked>(owner);
    c.fn_ = std::make_shared<Fn>(std::forward<F>(fn));
    c.invoke_ = &InvokeFunction;
    return c;
  }

  // fn(args...) with no owner: always runs. Equal only to its own copies.
  template <class F>
  static Callback Free(F&& fn) {
    Callback c;
    c.free_ = true;
    c.fn_ = std::make_shared<Fn>(std::forward<F>(fn));
    c.invoke_ = &InvokeFunction;
    return c;
  }

  bool IsSet() const { return invoke_ != nullptr; }
  // Set, and its target (if it has one) still alive.
  bool CanRun() const { return invoke_ != nullptr && (free_ || target_.IsAlive()); }

  // Runs the call if it can; returns whether it ran.
  bool operator()(Args... args) const {
    if (!CanRun()) return false;
    invoke_(object_, method_, fn_.get(), std::forward<Args>(args)...);
    return true;
  }

  friend bool operator==(const Callback& a, const Callback& b) {
    if (a.invoke_ != b.invoke_) return false;
    if (a.fn_ || b.fn_) return a.fn_ == b.fn_;
    return a.object_ == b.object_ && a.method_ == b.method_;
  }

 private:
  using Fn = std::function<void(Args...)>;
  static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);
  using MethodBytes = std::array<std::byte, kMethodBytes>;
  using Invoker = void (*)(void*, const MethodBytes&, const Fn*, Args...);

  static void InvokeFunction(void*, const MethodBytes&, const Fn* fn, Args... args) {
    (*fn)(std::forward<Args>(args)...);
  }

  Ref<const Tracked> target_;
  void* object_ = nullptr;
  MethodBytes method_{};
  std::shared_ptr<Fn> fn_;
  Invoker invoke_ = nullptr;
  bool free_ = false;
};

}  // namespace engine
