#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Json.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// How a value of type V is written in a content file. Each specialisation has
//   static constexpr std::string_view kExpected;  // "an integer", for problems
//   static constexpr std::string_view kPlural;    // "integers", for lists of them
//   static bool Read(const Json& json, V& out);
// A type of another engine part (meshes, say) adds its own specialisation beside it.
template <class V>
struct ContentValue;

template <>
struct ContentValue<std::int32_t> {
  static constexpr std::string_view kExpected = "an integer";
  static constexpr std::string_view kPlural = "integers";
  static bool Read(const Json& json, std::int32_t& out) {
    if (json.is_number_unsigned()) {
      const auto v = json.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
      out = static_cast<std::int32_t>(v);
      return true;
    }
    if (!json.is_number_integer()) return false;
    const auto v = json.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  }
};

template <>
struct ContentValue<float> {
  static constexpr std::string_view kExpected = "a number";
  static constexpr std::string_view kPlural = "numbers";
  static bool Read(const Json& json, float& out) {
    if (!json.is_number()) return false;
    const double v = json.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
  }
};

template <>
struct ContentValue<bool> {
  static constexpr std::string_view kExpected = "true or false";
  static constexpr std::string_view kPlural = "booleans";
  static bool Read(const Json& json, bool& out) {
    if (!json.is_boolean()) return false;
    out = json.get<bool>();
    return true;
  }
};

template <>
struct ContentValue<std::string> {
  static constexpr std::string_view kExpected = "a string";
  static constexpr std::string_view kPlural = "strings";
  static bool Read(const Json& json, std::string& out) {
    if (!json.is_string()) return false;
    out = json.get<std::string>();
    return true;
  }
};

namespace content_detail {
template <int N>
bool ReadFloats(const Json& json, float* out) {
  if (!json.is_array() || json.size() != N) return false;
  for (int i = 0; i < N; ++i)
    if (!ContentValue<float>::Read(json[static_cast<std::size_t>(i)], out[i])) return false;
  return true;
}
}  // namespace content_detail

template <>
struct ContentValue<Vec2> {
  static constexpr std::string_view kExpected = "[x, y]";
  static constexpr std::string_view kPlural = "[x, y] pairs";
  static bool Read(const Json& json, Vec2& out) {
    float v[2];
    if (!content_detail::ReadFloats<2>(json, v)) return false;
    out = Vec2(v[0], v[1]);
    return true;
  }
};

template <>
struct ContentValue<Vec3> {
  static constexpr std::string_view kExpected = "[x, y, z]";
  static constexpr std::string_view kPlural = "[x, y, z] vectors";
  static bool Read(const Json& json, Vec3& out) {
    float v[3];
    if (!content_detail::ReadFloats<3>(json, v)) return false;
    out = Vec3(v[0], v[1], v[2]);
    return true;
  }
};

// A rotation is written as Euler angles in degrees, [x, y, z].
template <>
struct ContentValue<Quat> {
  static constexpr std::string_view kExpected = "Euler angles [x, y, z] in degrees";
  static constexpr std::string_view kPlural = "Euler angle triples";
  static bool Read(const Json& json, Quat& out) {
    Vec3 degrees;
    if (!ContentValue<Vec3>::Read(json, degrees)) return false;
    out = Euler(degrees);
    return true;
  }
};

// "#rrggbb", "#rrggbbaa", or [r, g, b] / [r, g, b, a] with channels from 0 to 1.
template <>
struct ContentValue<Color> {
  static constexpr std::string_view kExpected = "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)])";
  static constexpr std::string_view kPlural = "colours";
  static bool Read(const Json& json, Color& out);
};

template <class V>
struct ContentValue<std::vector<V>> {
  static constexpr std::string_view kExpected = "an array";  // problems name the element type
  static bool Read(const Json& json, std::vector<V>& out) {
    if (!json.is_array()) return false;
    std::vector<V> values(json.size());
    for (std::size_t i = 0; i < json.size(); ++i)
      if (!ContentValue<V>::Read(json[i], values[i])) return false;
    out = std::move(values);
    return true;
  }
  static std::string Expected() { return "an array of " + std::string(ContentValue<V>::kPlural); }
};

// The expected-value text of V for problems ("an integer", "an array of integers").
template <class V>
std::string ExpectedText() {
  if constexpr (requires { ContentValue<V>::Expected(); })
    return ContentValue<V>::Expected();
  else
    return std::string(ContentValue<V>::kExpected);
}

}  // namespace engine
