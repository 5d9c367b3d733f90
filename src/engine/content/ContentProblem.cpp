/*
 * Joins a problem's parts with ": ", leaving out an empty object or field.
 */
#include "engine/content/ContentProblem.h"

namespace engine {

std::string ContentProblem::ToString() const {
  std::string line = file;
  if (!object.empty()) line += ": " + object;
  if (!field.empty()) line += ": " + field;
  line += ": " + message;
  return line;
}

}  // namespace engine
