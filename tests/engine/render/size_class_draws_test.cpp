// Grouping many kinds of meshes into few draws: each mesh in the smallest class that
// holds it, each item drawn once, in an order that does not depend on addresses.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/SizeClassDraws.h"

namespace {

using engine::SizeClassDraws;

TEST(SizeClassDraws, EachMeshTakesTheSmallestClassThatHoldsIt) {
  const SizeClassDraws twice(1), fourTimes(2);
  const struct {
    std::uint32_t triangles, byTwo, byFour;
  } cases[] = {{0, 16, 16},        {1, 16, 16},        {12, 16, 16},           {16, 16, 16},
               {17, 32, 64},       {108, 128, 256},    {972, 1024, 1024},      {1024, 1024, 1024},
               {1025, 2048, 4096}, {3780, 4096, 4096}, {70000, 131072, 262144}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.triangles);
    EXPECT_EQ(twice.ClassOf(c.triangles), c.byTwo);
    EXPECT_EQ(fourTimes.ClassOf(c.triangles), c.byFour);
  }
}

TEST(SizeClassDraws, ItemsAreDrawnOnceByTextureInOrderOfAppearanceThenByClass) {
  int plain = 0, striped = 0;  // stand-ins for two textures
  SizeClassDraws draws;
  // As a draw list gives them: batch index, texture, triangles.
  const struct {
    const void* texture;
    std::uint32_t triangles;
  } batches[] = {{&striped, 12}, {&plain, 108}, {&plain, 12},    {&striped, 14}, {&plain, 1716},
                 {&plain, 80},   {&plain, 16},  {&striped, 300}, {&plain, 972},  {nullptr, 24}};
  for (std::uint32_t i = 0; i < std::size(batches); ++i) draws.Add({batches[i].texture, batches[i].triangles, i});
  draws.Plan();

  // striped: 16 (batches 0, 3), 512 (7); plain: 16 (2, 6), 128 (1, 5), 1024 (8), 2048 (4);
  // no texture: 32 (9).
  const struct {
    const void* texture;
    std::uint32_t slot;
    std::vector<std::uint32_t> batches;
  } expected[] = {{&striped, 16, {0, 3}}, {&striped, 512, {7}}, {&plain, 16, {2, 6}}, {&plain, 128, {1, 5}},
                  {&plain, 1024, {8}},    {&plain, 2048, {4}},  {nullptr, 32, {9}}};
  ASSERT_EQ(draws.Draws().size(), std::size(expected));
  std::set<std::uint32_t> seen;
  for (std::size_t d = 0; d < std::size(expected); ++d) {
    SCOPED_TRACE(d);
    const SizeClassDraws::Draw& draw = draws.Draws()[d];
    EXPECT_EQ(draw.texture, expected[d].texture);
    EXPECT_EQ(draw.slotTriangles, expected[d].slot);
    std::vector<std::uint32_t> got;
    for (std::uint32_t k = draw.firstItem; k < draw.firstItem + draw.itemCount; ++k) {
      const SizeClassDraws::Item& item = draws.Items()[k];
      EXPECT_LE(item.triangles, draw.slotTriangles);
      EXPECT_EQ(item.texture, draw.texture);
      got.push_back(item.batch);
      EXPECT_TRUE(seen.insert(item.batch).second) << "batch " << item.batch << " drawn twice";
    }
    EXPECT_EQ(got, expected[d].batches);
  }
  EXPECT_EQ(seen.size(), std::size(batches));

  // Planned again from nothing, the next frame starts clean.
  draws.Clear();
  draws.Plan();
  EXPECT_TRUE(draws.Draws().empty());
}

}  // namespace
