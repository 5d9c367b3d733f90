#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/LiveSet.h"

namespace {

// Each test has its own member type, so its own list.
struct Ordered {};
struct Reused {};

TEST(LiveSet, LeaversAreGoneAndTheOthersKeepTheirOrder) {
  using Set = engine::LiveSet<Ordered>;
  std::vector<Ordered> members(6);
  for (Ordered& m : members) Set::Join(&m);
  Set::Leave(&members[1]);
  Set::Leave(&members[4]);
  Set::Leave(&members[4]);  // twice: no harm
  EXPECT_EQ(Set::All(), (std::vector<Ordered*>{&members[0], &members[2], &members[3], &members[5]}));
  for (Ordered& m : members) Set::Leave(&m);
  EXPECT_TRUE(Set::All().empty());
}

// A component made right after another was destroyed may get its address: it must be
// listed, once, though the leaver had not been dropped yet.
TEST(LiveSet, ANewMemberAtALeaversAddressIsListedOnce) {
  using Set = engine::LiveSet<Reused>;
  Reused a, b;
  Set::Join(&a);
  Set::Join(&b);
  Set::Leave(&a);
  Set::Join(&a);
  EXPECT_EQ(Set::All(), (std::vector<Reused*>{&b, &a}));
  Set::Leave(&a);
  Set::Leave(&b);
  EXPECT_TRUE(Set::All().empty());
}

}  // namespace
