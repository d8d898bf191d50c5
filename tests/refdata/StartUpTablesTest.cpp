// The start-up loads the tables before the managers and ends in the game's text language.
#include <gtest/gtest.h>

#include "refdata/RefLanguage.h"
#include "refdata/RefScene.h"
#include "support/GameFixture.h"

namespace {

class StartUpTablesTest : public zrtest::GameTest {};

TEST_F(StartUpTablesTest, TablesAreLoadedAndTheLanguageIsSet) {
  EXPECT_FALSE(RefScene::cacheMap.empty());
  EXPECT_FALSE(RefLanguage::cacheMap.empty());
  EXPECT_EQ(RefLanguage::CurLang(), 6);
  EXPECT_EQ(RefLanguage::GetValue("Click to accelerate"), "Tap to speed up");
}

}  // namespace
