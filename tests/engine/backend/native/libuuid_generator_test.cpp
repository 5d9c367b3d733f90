/*
 * Checks that generated ids are well-formed and distinct, and that seeding the world does not make
 * them repeat.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "TestWorld.h"
#include "engine/backend/native/LibuuidGenerator.h"

namespace {

// The third group must begin with the version digit 4 and the fourth with 8, 9, a or b, the
// variant bits. Upper-case digits do not match.
const std::regex kVersion4(R"([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})");

TEST(LibuuidGenerator, MakesDistinctLowerCaseVersion4Ids) {
  engine::LibuuidGenerator generator;
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string id = generator.NewUuid();
    ASSERT_EQ(id.size(), 36u);
    ASSERT_TRUE(std::regex_match(id, kVersion4)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(LibuuidGenerator, DoesNotFollowTheGamesSeed) {
  engine::LibuuidGenerator generator;
  std::string first, second;
  {
    testing_support::TestWorld world(42);
    first = generator.NewUuid();
  }
  {
    testing_support::TestWorld world(42);
    second = generator.NewUuid();
  }
  EXPECT_NE(first, second);
}

}  // namespace
