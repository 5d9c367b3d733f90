// A plank placed in a level falls into its cell by the field's block size: from
// plankSpawnHeight above its place to one block height down plus its own height.
#include "rules/machine/Plank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "RunFixture.h"
#include "engine/scene/SceneObject.h"

namespace {

TEST(Plank, APlankPlacedInALevelFallsByTheFieldsBlockSize) {
  Tools::SingletonRecords::ResetAllForTests();
  Tools::Pauser::ResetIdsForTests();
  game::GameSession::Options options;
  options.content = content_fixtures::ShippedContent();
  // The probe level carries a board at row 10 of its road.
  options.replacedTemplates["level01"] = R"({ "extends": "field_base",
      "components": { "Field": { "Length": 40, "_values": [4], "SkipRows": 4 } },
      "children": [ { "name": "Board", "extends": "plank", "position": [0, 0, 20] } ] })";
  auto owned = std::make_unique<game::GameSession>(options);
  game::GameSession& session = *owned;
  std::string problems;
  ASSERT_TRUE(session.Boot(problems)) << problems;
  for (int i = 0; i < 10 && Level::Instance()->Field() == nullptr; ++i) session.Step(1.0 / 60.0);
  ASSERT_NE(Level::Instance()->Field(), nullptr);
  Field& field = *Level::Instance()->Field();
  engine::SceneObject* board = field.Object().GetTransform().Find("Board") != nullptr
                                   ? &field.Object().GetTransform().Find("Board")->Object()
                                   : nullptr;
  ASSERT_NE(board, nullptr);
  Plank* plank = board->GetComponent<Plank>();
  ASSERT_NE(plank, nullptr);

  const engine::Vec3 place = board->GetTransform().Position();
  plank->PutDown();
  const float blockHeight = field.BlockSize().Size().y;
  ASSERT_GT(blockHeight, 0.5f);
  EXPECT_FLOAT_EQ(plank->_blockSize.Size().y, blockHeight);
  EXPECT_FLOAT_EQ(plank->_srcPos.y, place.y + plank->plankSpawnHeight);
  const float landing = place.y - blockHeight + plank->_bounds.Size().y;
  EXPECT_FLOAT_EQ(plank->_targetPos.y, landing);

  for (int i = 0; i < 15; ++i) session.Step(1.0 / 60.0);  // the fall takes 0.2 s
  EXPECT_NEAR(board->GetTransform().Position().y, landing, 0.01f * blockHeight);
  EXPECT_NEAR(board->GetTransform().Position().z, place.z, 1e-4f);
  owned.reset();
  Tools::SingletonRecords::ResetAllForTests();
}

}  // namespace
