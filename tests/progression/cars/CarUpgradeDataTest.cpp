// Upgrading a car: the cost of the next level, the checks before it (money, fragments, ownership, rank, top
// level), the upgrade itself with its spending and statistics, and the free upgrades of UPGRADE_INFINITE.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "tests/progression/cars/GarageTestSupport.h"

namespace cargame::testing {
namespace {

// Adds a way to set exactly what the player holds. The usual subject is the starter car, which a
// new player owns and has unlocked, so the price is the one condition left to vary.
class CarUpgradeDataTest : public GarageTest {
protected:
    static constexpr CarID kStarter = CarID::DIBIAOZUIQIANG;

    // Coins are written directly, but fragments can only be added or taken away, so the difference
    // from the current count is applied. Adding fragments to a car the player lacks also makes it
    // owned. A failed ASSERT here leaves this helper but does not stop the calling test.
    void SetWallet(int coins, int fragments, CarID car = kStarter) {
        data->SetCurrency(CurrencyID::COIN, coins);
        const int held = data->GetCarFragmentCount(car);
        if (held > fragments) {
            ASSERT_TRUE(data->MinusCarFragment(car, held - fragments));
        }
        if (held < fragments) data->AddCarFragment(car, fragments - held);
        ASSERT_EQ(data->GetCarFragmentCount(car), fragments);
    }
};

// The cost row is looked up by the level to be reached: stored level 0 asks for row 1, level 18
// for row 19. At level 19 there is no further row and the result is null.
TEST_F(CarUpgradeDataTest, NextLevelCostIsTheRowOfTheLevelReached) {
    Start();
    const DBCarUpgrade* first = upgrades->GetData(kStarter);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->level, 1);
    EXPECT_EQ(first->currencyID, CurrencyID::COIN);
    EXPECT_EQ(first->currencyCount, 100);
    EXPECT_EQ(first->fragment, 1);

    RaiseLevel(kStarter, 18);
    const DBCarUpgrade* last = upgrades->GetData(kStarter);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->level, 19);
    EXPECT_EQ(last->currencyCount, 12500);
    EXPECT_EQ(last->fragment, 16);

    RaiseLevel(kStarter, 1);
    EXPECT_EQ(upgrades->GetData(kStarter), nullptr);
    EXPECT_TRUE(upgrades->IsLevelMax(kStarter));
}

// One wallet and whether it covers the first upgrade. The name appears in failure messages,
// because the cases run in loops.
struct WalletCase {
    const char* name;
    int coins;
    int fragments;
    bool canUpgrade;
};

// The first upgrade costs 100 coins and 1 fragment.
const std::vector<WalletCase>& FirstUpgradeWallets() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for both tests that use it.
    static const std::vector<WalletCase> cases = {
        {"nothing", 0, 0, false},         {"one coin short", 99, 1, false},
        {"no fragment", 100, 0, false},   {"one coin short, fragments to spare", 99, 50, false},
        {"exactly enough", 100, 1, true}, {"more than enough", 5000, 7, true},
    };
    return cases;
}

TEST_F(CarUpgradeDataTest, CanUpgradeNeedsTheFullPrice) {
    Start();
    for (const WalletCase& c : FirstUpgradeWallets()) {
        SetWallet(c.coins, c.fragments);
        EXPECT_EQ(upgrades->CanUpgrade(kStarter), c.canUpgrade) << c.name;
    }
}

TEST_F(CarUpgradeDataTest, UpgradeSpendsExactlyThePriceOrNothing) {
    for (const WalletCase& c : FirstUpgradeWallets()) {
        Start();  // a new player each time: nothing was saved
        // Clears lines from earlier cases, so the refusal searched for below must come from this
        // one.
        logLines.clear();
        SetWallet(c.coins, c.fragments);
        int notified = 0;
        // Registered after SetWallet, so the coin change made by the setup is not counted.
        data->onCurrencyChanged.Add([&] { ++notified; });

        EXPECT_EQ(upgrades->Upgrade(kStarter), c.canUpgrade) << c.name;
        if (c.canUpgrade) {
            EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), c.coins - 100) << c.name;
            EXPECT_EQ(data->GetCarFragmentCount(kStarter), c.fragments - 1) << c.name;
            EXPECT_EQ(data->GetCarLevel(kStarter), 1) << c.name;
            EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyUpgradeCount), 1) << c.name;
            // One notification for the whole upgrade, although coins and fragments are both spent.
            EXPECT_EQ(notified, 1) << c.name;
        } else {
            EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), c.coins) << c.name;
            EXPECT_EQ(data->GetCarFragmentCount(kStarter), c.fragments) << c.name;
            EXPECT_EQ(data->GetCarLevel(kStarter), 0) << c.name;
            EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyUpgradeCount), 0) << c.name;
            EXPECT_EQ(notified, 0) << c.name;
            // A refusal has to leave coins, fragments, level and statistics as they were, and say
            // so in the log.
            EXPECT_TRUE(LogContains("DIBIAOZUIQIANG cannot be upgraded")) << c.name;
        }
    }
}

// The test makes no save call of its own between the upgrade and the restart. From 350 coins and 3
// fragments the first level leaves 250 and 2, and the second leaves 50 and 0.
TEST_F(CarUpgradeDataTest, UpgradeIsSavedWithItsSpending) {
    Start();
    SetWallet(350, 3);
    ASSERT_TRUE(upgrades->Upgrade(kStarter));
    Restart();
    EXPECT_EQ(data->GetCarLevel(kStarter), 1);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 250);
    EXPECT_EQ(data->GetCarFragmentCount(kStarter), 2);
    // The second level (200 coins, 2 fragments) is now the one asked.
    EXPECT_TRUE(upgrades->CanUpgrade(kStarter));
    ASSERT_TRUE(upgrades->Upgrade(kStarter));
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 50);
    EXPECT_EQ(data->GetCarFragmentCount(kStarter), 0);
    EXPECT_FALSE(upgrades->CanUpgrade(kStarter));
}

TEST_F(CarUpgradeDataTest, ExactlyTheWholeTablePaysTheCarToItsTopLevel) {
    Start();
    // docs/economy.md: level 20 costs 73,350 coins and 128 fragments in all.
    SetWallet(73350, 128);
    int upgradesDone = 0;
    // If the table cost more than the wallet holds, the loop would stop early and the count of 19
    // would fail. If it cost less, something would be left over at the end.
    while (upgrades->CanUpgrade(kStarter)) {
        ASSERT_TRUE(upgrades->Upgrade(kStarter));
        ++upgradesDone;
    }
    EXPECT_EQ(upgradesDone, 19);
    EXPECT_EQ(data->GetCarLevel(kStarter), 19);
    EXPECT_TRUE(upgrades->IsLevelMax(kStarter));
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 0);
    EXPECT_EQ(data->GetCarFragmentCount(kStarter), 0);
    EXPECT_FLOAT_EQ(cars->GetLevelPercentage(kStarter), 1.0f);
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(kStarter, CarAttributeID::POWER),
                    static_cast<float>(cars->GetCarByID(kStarter).powerMax));
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyUpgradeCount), 19);
    // The test never calls UpdateCarLevelStatistics, so Upgrade has to bring the milestone counts
    // up to date itself. Stored level 19 is shown as 20.
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::TwentyLevelCarsCount), 1);
}

TEST_F(CarUpgradeDataTest, TopLevelStopsUpgradesEvenWithARowBeyondIt) {
    // OPEN_LEVEL 3: stored levels 0, 1, 2; the table has a row for level 3 all the same.
    Start(SmallDB(10, 3));
    RaiseLevel(kStarter, 2);
    SetWallet(1000, 10);
    // The row exists and the wallet is full, so the refusals below can come only from the level
    // limit: OPEN_LEVEL 3 makes stored level 2 the top.
    ASSERT_NE(upgrades->GetData(kStarter), nullptr);
    EXPECT_TRUE(upgrades->IsLevelMax(kStarter));
    EXPECT_FALSE(upgrades->CanUpgrade(kStarter));
    EXPECT_FALSE(upgrades->Upgrade(kStarter));
    EXPECT_EQ(data->GetCarLevel(kStarter), 2);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 1000);
    EXPECT_EQ(data->GetCarFragmentCount(kStarter), 10);

    struct Case {
        int level;
        bool isMax;
    };
    // The levels just below the top must not count as the maximum, which guards against a limit
    // that is one too low.
    for (const Case c : {Case{0, false}, Case{1, false}}) {
        Start(SmallDB(10, 3));
        RaiseLevel(kStarter, c.level);
        EXPECT_EQ(upgrades->IsLevelMax(kStarter), c.isMax) << "level " << c.level;
    }
}

TEST_F(CarUpgradeDataTest, MissingTableRowMeansNoUpgrade) {
    auto small = SmallDB(10, 10);
    // Index 1 holds the row for level 2. Once it is gone, the row for level 3 takes its place, so
    // a lookup by position instead of by level would find the wrong price.
    small->DBCarUpgrades.erase(small->DBCarUpgrades.begin() + 1);  // no row for level 2
    Start(small);
    SetWallet(10000, 50);
    ASSERT_TRUE(upgrades->Upgrade(kStarter));
    EXPECT_EQ(upgrades->GetData(kStarter), nullptr);
    // A gap in the table is not the top level. The two have to stay distinct even though both
    // refuse the upgrade.
    EXPECT_FALSE(upgrades->IsLevelMax(kStarter));
    EXPECT_FALSE(upgrades->CanUpgrade(kStarter));
    EXPECT_FALSE(upgrades->Upgrade(kStarter));
    EXPECT_EQ(data->GetCarLevel(kStarter), 1);
}

TEST_F(CarUpgradeDataTest, LockedCarCannotBeUpgradedWhateverThePlayerHolds) {
    Start();
    const CarID pursuit = CarID::ZHUIBU;  // unlocked at SILVERi
    // The fragments also make the car owned, so rank is the one check left to fail.
    SetWallet(100000, 100, pursuit);
    ASSERT_TRUE(data->IsCarOwned(pursuit));
    // At 179 cups the upgrade is refused and costs nothing. At 180 the same wallet is accepted.
    SetCups(Cups(RankID::SILVERi) - 1);
    EXPECT_FALSE(upgrades->CanUpgrade(pursuit));
    EXPECT_FALSE(upgrades->Upgrade(pursuit));
    EXPECT_EQ(data->GetCarLevel(pursuit), 0);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 100000);
    SetCups(Cups(RankID::SILVERi));
    EXPECT_TRUE(upgrades->Upgrade(pursuit));
}

TEST_F(CarUpgradeDataTest, CarNotOwnedCannotBeUpgraded) {
    Start();
    // Takes rank out of the question. Fragments are not given, because adding any would make the
    // car owned.
    SetCups(Cups(RankID::LEGENDARYv));
    data->SetCurrency(CurrencyID::COIN, 100000);
    ASSERT_FALSE(data->IsCarOwned(CarID::YALUJI));
    EXPECT_FALSE(upgrades->CanUpgrade(CarID::YALUJI));
    EXPECT_FALSE(upgrades->Upgrade(CarID::YALUJI));
    // The refused attempt must not create an entry for the car.
    EXPECT_FALSE(data->IsCarOwned(CarID::YALUJI));
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 100000);
}

TEST_F(CarUpgradeDataTest, PriceInAnotherCurrencyIsPaidInIt) {
    auto small = SmallDB();
    // The first level now costs 30 gems and 1 fragment. The 1000 coins must neither help at 29
    // gems nor be touched at 30.
    small->DBCarUpgrades[0] = UpgradeRow(1, 30, 1, CurrencyID::GEM);
    Start(small);
    SetWallet(1000, 1);
    data->SetCurrency(CurrencyID::GEM, 29);
    EXPECT_FALSE(upgrades->CanUpgrade(kStarter));
    data->SetCurrency(CurrencyID::GEM, 30);
    ASSERT_TRUE(upgrades->Upgrade(kStarter));
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 0);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 1000);
}

TEST_F(CarUpgradeDataTest, InfiniteUpgradesAreFreeButStopAtTheTop) {
    DebugSwitches switches;
    switches.UPGRADE_INFINITE = true;
    // OPEN_LEVEL 3 puts the top at stored level 2, so two free upgrades reach it.
    Start(SmallDB(10, 3), switches);
    SetWallet(0, 0);
    // Free, and the rank does not matter (Sunset needs BRONZEii)...
    data->AddCarToList(CarID::XIEYANG);
    EXPECT_TRUE(upgrades->CanUpgrade(CarID::XIEYANG));
    EXPECT_TRUE(upgrades->Upgrade(kStarter));
    EXPECT_TRUE(upgrades->Upgrade(kStarter));
    EXPECT_EQ(data->GetCarLevel(kStarter), 2);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 0);
    EXPECT_EQ(data->GetCarFragmentCount(kStarter), 0);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyUpgradeCount), 2);
    // ...but a level past the top would stretch the car beyond its ranges, and a car the player does not
    // have has no level to raise.
    EXPECT_FALSE(upgrades->CanUpgrade(kStarter));
    EXPECT_FALSE(upgrades->Upgrade(kStarter));
    EXPECT_EQ(data->GetCarLevel(kStarter), 2);
    EXPECT_FALSE(upgrades->CanUpgrade(CarID::ZHUIBU));
    EXPECT_FALSE(upgrades->Upgrade(CarID::ZHUIBU));
    // Free upgrades count in the daily statistic, but the two refused ones do not.
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyUpgradeCount), 2);
}

TEST_F(CarUpgradeDataTest, CountOfUpgradableCarsForTheReminder) {
    Start();
    data->SetCurrency(CurrencyID::COIN, 0);
    EXPECT_EQ(upgrades->CanUpdateCarCount(), 0);
    data->SetCurrency(CurrencyID::COIN, 100);
    data->AddCarFragment(CarID::DIBIAOZUIQIANG, 1);
    data->AddCarFragment(CarID::XIEYANG, 1);  // owned, but locked below BRONZEii
    data->AddCarFragment(CarID::ZHUIBU, 1);   // owned, but locked below SILVERi
    // The coins are set after the first check, so the one car now counted is the starter: it is
    // unlocked and can pay 100 coins and 1 fragment.
    EXPECT_EQ(upgrades->CanUpdateCarCount(), 1);
    SetCups(Cups(RankID::BRONZEii));
    EXPECT_EQ(upgrades->CanUpdateCarCount(), 2);
    SetCups(Cups(RankID::SILVERi));
    // Each car is checked by itself against the same 100 coins. Three are counted although the
    // money pays for just one of them.
    EXPECT_EQ(upgrades->CanUpdateCarCount(), 3);
}

TEST_F(CarUpgradeDataTest, ThirdCarAtLevelFiveRaisesTheCounterToThree) {
    DebugSwitches switches;
    switches.UNLOCK_CARS = true;
    Start(ShippedDB(), switches);
    RaiseLevel(CarID::XIEYANG, 4);
    RaiseLevel(CarID::ZHUIBU, 4);
    // RaiseLevel changes levels without going through Upgrade, so the count is brought to 2 by
    // hand before the real upgrade is tried.
    cars->UpdateCarLevelStatistics();
    ASSERT_EQ(data->GetStatisticsValue(StatisticsID::FiveLevelCarsCount), 2);
    // Stored level 3 is shown as 4, one below the milestone, so the upgrade that follows is what
    // makes this the third car to reach 5.
    RaiseLevel(kStarter, 3);
    SetWallet(500, 3);  // the fifth level: 500 coins, 3 fragments
    ASSERT_TRUE(upgrades->Upgrade(kStarter));
    EXPECT_EQ(data->GetCarLevel(kStarter), 4);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::FiveLevelCarsCount), 3);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::TenLevelCarsCount), 0);
}

}  // namespace
}  // namespace cargame::testing
