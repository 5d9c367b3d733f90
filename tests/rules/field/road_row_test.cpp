// Rows from distances saturate at the int range: a run that goes on far enough (or a
// broken clock) never converts an out-of-range float to an int.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "rules/field/RoadRow.h"
#include "rules/machine/Machine.h"

namespace {

constexpr std::int32_t kFirst = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();

TEST(RoadRow, IsTheFloorOfTheDistanceInRowsSaturatedAtTheIntRange) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float z;
    std::int32_t row;
  };
  for (const Case c : {Case{0.0f, 0}, Case{1.99f, 0}, Case{2.0f, 1}, Case{-0.01f, -1}, Case{-4.0f, -2},
                       Case{5.0e9f, kLast}, Case{1e30f, kLast}, Case{inf, kLast}, Case{-4.3e9f, kFirst},
                       Case{-1e30f, kFirst}, Case{-inf, kFirst}, Case{std::nanf(""), 0}})
    EXPECT_EQ(RoadRow::At(c.z, 2.0f), c.row) << "z " << c.z;
  // The last whole rows inside the range are kept exactly.
  EXPECT_EQ(RoadRow::Saturate(2147483646.5), 2147483646);
  EXPECT_EQ(RoadRow::Saturate(-2147483648.0), kFirst);
}

TEST(RoadRow, TheMachinesRowUnderTheCaretSaturatesToo) {
  EXPECT_EQ(Machine::RowUnderCaret(1e30f, 0.0f, 2.0f), kLast);
  EXPECT_EQ(Machine::RowUnderCaret(0.0f, -1e30f, 2.0f), kFirst);
  EXPECT_EQ(Machine::RowUnderCaret(2.0f, 0.0f, 2.0f), 2);
}

}  // namespace
