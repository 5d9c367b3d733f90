#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Callback.h"

namespace engine {

// An event's listeners. The list is replaced as a whole on every add and remove
// (copy on write): a delivery walks the list as it stood when it began, so a listener
// that removes itself or adds another never disturbs the delivery under way.
template <class... Args>
class ListenerList {
 public:
  using Listener = Callback<Args...>;

  void Add(const Listener& listener) {
    auto next = std::make_shared<std::vector<Listener>>(current_ ? *current_ : std::vector<Listener>{});
    next->push_back(listener);
    current_ = std::move(next);
  }

  // Takes out the last registration equal to listener; does nothing if there is none.
  void Remove(const Listener& listener) {
    if (!current_) return;
    auto found = std::find(current_->rbegin(), current_->rend(), listener);
    if (found == current_->rend()) return;
    auto next = std::make_shared<std::vector<Listener>>(*current_);
    next->erase(next->begin() + (std::distance(found, current_->rend()) - 1));
    current_ = std::move(next);
  }

  void Clear() { current_.reset(); }
  bool Empty() const { return !current_ || current_->empty(); }
  std::size_t Size() const { return current_ ? current_->size() : 0; }

  // Listeners whose target has died are skipped.
  template <class... CallArgs>
  void Invoke(CallArgs&&... args) const {
    const std::shared_ptr<const std::vector<Listener>> snapshot = current_;
    if (!snapshot) return;
    for (const Listener& listener : *snapshot) listener(args...);
  }

 private:
  std::shared_ptr<const std::vector<Listener>> current_;
};

}  // namespace engine
