/*
 * Checks that gold is added, spent and saved correctly and that changes are announced by a
 * GoldChange message. The log starts listening after Boot, so start-up messages are not counted.
 */
#include "economy/EconomyFixture.h"
#include "framework/LocalSave.h"

namespace econtest {
namespace {

class CurrencyMgrTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    Boot();
    msgs->Listen({SendType::GoldChange});
  }
};

TEST_F(CurrencyMgrTest, FreshInstallHasNoGold) { EXPECT_DOUBLE_EQ(Gold(), 0.0); }

TEST_F(CurrencyMgrTest, EveryChangeSendsGoldChangeWithoutArguments) {
  CurrencyMgr& c = CurrencyMgr::Instance();
  c.AddGold(int64_t{1500});
  c.AddGold(BigNumber(500.0));
  c.MinGold(int64_t{250});
  c.MinGold(BigNumber(250.0));
  // 1500 + 500 - 250 - 250 = 1500, with the integer and the BigNumber overloads mixed.
  EXPECT_DOUBLE_EQ(Gold(), 1500.0);
  ASSERT_EQ(msgs->Count(SendType::GoldChange), 4);
  for (const auto& e : msgs->entries()) EXPECT_TRUE(e.args.empty());
}

TEST_F(CurrencyMgrTest, SpendingMoreThanTheBalanceLeavesZeroAndStillSends) {
  CurrencyMgr::Instance().AddGold(int64_t{100});
  // Drops the message of the deposit, so the one counted below belongs to the overspending.
  msgs->Clear();
  CurrencyMgr::Instance().MinGold(int64_t{101});
  EXPECT_DOUBLE_EQ(Gold(), 0.0);
  EXPECT_EQ(msgs->Count(SendType::GoldChange), 1);
}

TEST_F(CurrencyMgrTest, BalanceIsSavedUnderTheGoldKeysAndSurvivesARestart) {
  CurrencyMgr::Instance().AddGold(int64_t{2500000});
  EXPECT_TRUE(LocalSave::HasKey("NUMBER_KEYGold"));
  EXPECT_TRUE(LocalSave::HasKey("UNITS_KEYGold"));
  // The managers are rebuilt over the same store, so the balance can only come from the saved
  // keys.
  Restart();
  EXPECT_DOUBLE_EQ(Gold(), 2500000.0);
}

}  // namespace
}  // namespace econtest
