#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "TestWorld.h"
#include "game/GameContent.h"
#include "rules/field/Field.h"
#include "rules/level/Level.h"

namespace {

// The level chain as shipped, from the scene's first field along Next.
std::vector<engine::TemplateRef<Field>> Chain(const game::GameContent& content) {
  const engine::PreparedComponent* level = content.Library().SceneTemplate()->FindComponent(0, typeid(Level));
  std::vector<engine::TemplateRef<Field>> chain;
  const auto* first = level != nullptr ? level->Value<engine::TemplateRef<Field>>("_firstField") : nullptr;
  std::set<const engine::Template*> seen;
  for (engine::TemplateRef<Field> t = first != nullptr ? *first : engine::TemplateRef<Field>();
       t.IsSet() && seen.insert(t.Get()).second;) {
    chain.push_back(t);
    const auto* next = t.FieldValue<engine::TemplateRef<Field>>("Next");
    t = next != nullptr ? *next : engine::TemplateRef<Field>();
  }
  return chain;
}

TEST(ShippedContent, LoadsWithoutProblems) {
  game::GameContent content;
  EXPECT_TRUE(content.Load(content_fixtures::ShippedContent())) << content.ProblemText();
}

// At least twelve levels, each in the chain once, the last ending it (so play cycles
// from the first again), and every level file a link of it.
TEST(ShippedContent, TheChainHoldsEveryLevelOnceAndEnds) {
  game::GameContent content;
  ASSERT_TRUE(content.Load(content_fixtures::ShippedContent())) << content.ProblemText();
  const std::vector<engine::TemplateRef<Field>> chain = Chain(content);
  ASSERT_GE(chain.size(), 12u);
  EXPECT_EQ(chain.back().FieldValue<engine::TemplateRef<Field>>("Next")->IsSet(), false);
  std::set<std::string> inChain;
  for (const auto& t : chain) inChain.insert(t.Get()->File());
  for (const auto& item : std::filesystem::directory_iterator(content_fixtures::ShippedContent() / "levels")) {
    const std::string file = (content_fixtures::ShippedContent() / "levels" / item.path().filename()).generic_string();
    EXPECT_EQ(inChain.count(file), 1u) << file << " is not in the chain";
  }
}

// None is trivial: every level lays holes, and from the third level on at most half
// of them lie in the centre lane, where a machine that is never steered fills them
// (randomOrder levels are laid with a few seeds).
TEST(ShippedContent, NoLevelIsWonWithoutSteeringAfterTheFirst) {
  game::GameContent content;
  ASSERT_TRUE(content.Load(content_fixtures::ShippedContent())) << content.ProblemText();
  const std::vector<engine::TemplateRef<Field>> chain = Chain(content);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
      SCOPED_TRACE(chain[i].Get()->Name() + " seed " + std::to_string(seed));
      testing_support::TestWorld world(seed);
      Field* field = chain[i].Instantiate(world.GetScene());
      field->LayOutRoad();
      int centre = 0;
      for (const auto& [cell, object] : field->Road())
        if (cell.x == 0.0f && !object) ++centre;
      EXPECT_GT(field->HolesTotal(), 5);
      if (i >= 1) {
        EXPECT_LE(2 * centre, field->HolesTotal());
      }
      const bool* random = chain[i].FieldValue<bool>("randomOrder");
      if (random == nullptr || !*random) break;
    }
  }
}

}  // namespace
