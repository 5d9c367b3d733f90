#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// Every awake component of one type, in the order they woke, for systems and observers
// that walk them all without searching the scene. A component joins in Awake and
// leaves in OnDestroy (which only awake components get), so the list never holds a
// dead one.
template <class T>
class LiveSet {
 public:
  static const std::vector<T*>& All() { return Members(); }
  static void Join(T* member) { Members().push_back(member); }
  static void Leave(T* member) { std::erase(Members(), member); }

 private:
  static std::vector<T*>& Members() {
    static std::vector<T*> members;
    return members;
  }
};

}  // namespace engine
