#pragma once

#include <string>

namespace engine {

// One thing wrong with the content, printed as one line:
//   content/levels/level03.json: Field._values: expected an array of integers
//   content/templates/field_base.json: Machine/Caret: Caret.level: expected an integer
// The object path is empty for a template's root object; field is
// "Component.field" or a key of the object description.
struct ContentProblem {
  std::string file;
  std::string object;
  std::string field;
  std::string message;

  std::string ToString() const;
};

}  // namespace engine
