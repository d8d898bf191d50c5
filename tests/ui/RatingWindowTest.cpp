/*
 * Checks that a rating is stored only after two yes answers in one opening of the window. The
 * first yes sets the like flag and swaps the question, and the second saves the flag and closes.
 */
#include <gtest/gtest.h>

#include "economy/BattleMgr.h"
#include "framework/LocalSave.h"
#include "refdata/RefLanguage.h"
#include "ui/GameWindowFixture.h"
#include "ui/RatingWindow.h"

namespace {

using gamewintest::GameWindowTest;

class RatingWindowTest : public GameWindowTest {};

TEST_F(RatingWindowTest, TwoYesPressesSaveTheRating) {
  RatingWindow* win = Open<RatingWindow>();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->txtDesc.Get()->text, RefLanguage::GetValue("Do you like the Game ?"));
  ClearSounds();
  ASSERT_TRUE(win->btnYes.Get()->Click());
  EXPECT_TRUE(Played("click"));
  EXPECT_TRUE(win->like);
  EXPECT_EQ(win->txtDesc.Get()->text, RefLanguage::GetValue("Do you want to rate it 5 stars ?"));
  // HasKey tells a missing entry from a stored false, which GetBool with a false default could
  // not.
  EXPECT_FALSE(LocalSave::HasKey(BattleMgr::HAS_RATING_KEY));
  EXPECT_TRUE(IsOpen("RatingWindow"));
  ASSERT_TRUE(win->btnYes.Get()->Click());
  EXPECT_TRUE(LocalSave::GetBool(BattleMgr::HAS_RATING_KEY, false));
  EXPECT_TRUE(BattleMgr::Instance().HasRating());
  EXPECT_FALSE(IsOpen("RatingWindow"));
}

TEST_F(RatingWindowTest, ClosingAfterOneYesSavesNothingAndTheNextOpeningAsksAgain) {
  RatingWindow* win = Open<RatingWindow>();
  ASSERT_TRUE(win->btnYes.Get()->Click());
  ClearSounds();
  ASSERT_TRUE(win->btnClose.Get()->Click());
  EXPECT_TRUE(Played("click"));
  EXPECT_FALSE(IsOpen("RatingWindow"));
  EXPECT_FALSE(LocalSave::HasKey(BattleMgr::HAS_RATING_KEY));
  win = Open<RatingWindow>();
  // The flag belongs to one opening: had it survived, a single yes here would count as the second.
  EXPECT_FALSE(win->like);
  EXPECT_EQ(win->txtDesc.Get()->text, RefLanguage::GetValue("Do you like the Game ?"));
}

}  // namespace
