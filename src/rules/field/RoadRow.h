#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Road rows from distances along the road. A row is an int; a distance is a float that
// can be anything a long or broken run reaches, so the conversion saturates: past the
// int range the row is the first or last int (an out-of-range float-to-int conversion
// is undefined), and a NaN distance is row 0.
struct RoadRow {
  // floor(rows) as an int, saturated.
  static std::int32_t Saturate(double rows) {
    if (std::isnan(rows)) return 0;
    const double floored = std::floor(rows);
    if (floored <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
      return std::numeric_limits<std::int32_t>::min();
    if (floored >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
      return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(floored);
  }

  // The row a distance z along the road lies in, with rows rowLength long.
  static std::int32_t At(float z, float rowLength) { return Saturate(z / rowLength); }
};
