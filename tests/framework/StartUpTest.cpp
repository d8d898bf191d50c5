#include <gtest/gtest.h>

#include "framework/GameStateMgr.h"
#include "framework/Launch.h"
#include "support/GameFixture.h"

namespace {

class StartUpTest : public zrtest::GameTest {};

TEST_F(StartUpTest, EndsInMainAfterLoading) {
  EXPECT_TRUE(Launch::Instance()->init);
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
  EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
}

}  // namespace
