#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// Content files keep the order they were written in: components are attached and
// children built in file order.
using Json = nlohmann::ordered_json;

}  // namespace engine
