#pragma once

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace engine {

// Every awake component of one type, in the order they woke, for systems and observers
// that walk them all without searching the scene. A component joins in Awake and
// leaves in OnDestroy (which only awake components get), so the list never holds a
// dead one.
//
// Leaving is constant time: a level's teardown takes thousands of road blocks' renderers
// at once, and erasing each from the middle of the list would cost the square of their
// number (seconds for the longest road). The leavers are dropped, in one pass, the next
// time the list is read or joined, before a new member could reuse a leaver's address.
template <class T>
class LiveSet {
 public:
  static const std::vector<T*>& All() {
    Settle();
    return Lists().members;
  }
  static void Join(T* member) {
    Settle();
    Lists().members.push_back(member);
  }
  static void Leave(T* member) { Lists().leaving.insert(member); }

 private:
  struct State {
    std::vector<T*> members;
    std::unordered_set<T*> leaving;
  };
  static State& Lists() {
    static State state;
    return state;
  }
  static void Settle() {
    State& state = Lists();
    if (state.leaving.empty()) return;
    std::erase_if(state.members, [&state](T* member) { return state.leaving.count(member) > 0; });
    state.leaving.clear();
  }
};

}  // namespace engine
