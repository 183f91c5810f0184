/*
 * Checks the chest catalogue, the upgrade ladder, the countdown texts and the path a reward takes
 * from its table row into the player's record. Each reward row carries a ready item. GetRewards
 * rolls an opening from those rows and returns its own items, and DealRewards does the same and
 * also writes the result into data. Rolls draw from the fixture's random source, so a seed fixes
 * their outcome. Tests that edit the tables construct their own ChestData afterwards, so that it
 * is built from the edited rows.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "progression/chests/ChestTestSupport.h"

namespace cargame {
namespace {

using testing::ChestFolderTest;

// Starts the game in SetUp, so a test can use chests and data at once. A test that needs other
// switches calls Start again with them.
class ChestDataTest : public ChestFolderTest {
protected:
    void SetUp() override {
        // The base goes first because it prepares the folder state and db that Start works on.
        ChestFolderTest::SetUp();
        Start();
    }
};

TEST_F(ChestDataTest, EveryRewardRowCarriesTheItemItDescribes) {
    ASSERT_EQ(chests->dbLevelRewards.size(), db->DBChestRewards.size());
    for (size_t i = 0; i < chests->dbLevelRewards.size(); ++i) {
        const DBChestReward& row = chests->dbLevelRewards[i];
        // This has to be an ASSERT: the next line dereferences the pointer, so a missing item must
        // end the test here.
        ASSERT_NE(row.commonItem, nullptr) << "row " << i;
        const CommonItemData& item = *row.commonItem;
        EXPECT_EQ(item.itemType, row.type) << "row " << i;
        EXPECT_EQ(item.itemQuality, row.quality) << "row " << i;
        EXPECT_EQ(item.count, row.count) << "row " << i;
        // The item has a separate id field for each kind of content, while the row has one text
        // column, itemID. The type decides which field must match, and the enum value is turned
        // back into its name for the comparison.
        switch (row.type) {
            case ItemType::Car:
            case ItemType::CarFragment:
                EXPECT_EQ(engine::EnumToName(item.carID), row.itemID) << "row " << i;
                break;
            case ItemType::Currency:
                EXPECT_EQ(engine::EnumToName(item.currencyID), row.itemID) << "row " << i;
                break;
            case ItemType::Chest:
                EXPECT_EQ(engine::EnumToName(item.chestID), row.itemID) << "row " << i;
                break;
            // For a Prop row only the type, quality and count checked above are compared.
            case ItemType::Prop:
                break;
        }
    }
}

TEST_F(ChestDataTest, CatalogueLookups) {
    // Equal sizes mean that no two rows share an id, since a duplicate would collapse into one map
    // entry.
    EXPECT_EQ(chests->map.size(), db->DBChests.size());
    EXPECT_EQ(chests->GetChestByID(ChestID::FREE).time, 180);
    EXPECT_EQ(chests->GetChestByID(ChestID::GOLD).time, 480);
    EXPECT_EQ(chests->GetChestByID(ChestID::RAINBOW).time, 1440);
    EXPECT_EQ(chests->GetIcon(ChestID::EPIC), "chest_epic");
    EXPECT_EQ(chests->GetName(ChestID::LEGEND), "Legend Chest");
    EXPECT_EQ(chests->GetName(ChestID::DAILY), "Racer Chest");
    // NONE is not in the catalogue, so a lookup throws instead of returning a default row. Callers
    // that may hold an empty slot test IsNone first.
    EXPECT_THROW(chests->GetChestByID(ChestID::NONE), engine::ContentError);
    EXPECT_TRUE(ChestData::IsNone(ChestID::NONE));
    EXPECT_FALSE(ChestData::IsNone(ChestID::SILVER));
}

// The price belongs to the kind being upgraded, so taking SILVER all the way to RAINBOW costs 20 +
// 40 + 80 + 150 = 290. A kind that cannot be upgraded maps to itself at price 0, and this includes
// NONE, for which GetChestByID would throw.
TEST_F(ChestDataTest, UpgradeGoesOneKindUpAndStopsAtRainbow) {
    struct Case {
        ChestID id;
        bool canUpgrade;
        ChestID upgraded;
        int price;
    };
    const std::vector<Case> cases = {
        {ChestID::SILVER, true, ChestID::GOLD, 20},     {ChestID::GOLD, true, ChestID::EPIC, 40},
        {ChestID::EPIC, true, ChestID::LEGEND, 80},     {ChestID::LEGEND, true, ChestID::RAINBOW, 150},
        {ChestID::RAINBOW, false, ChestID::RAINBOW, 0}, {ChestID::FREE, false, ChestID::FREE, 0},
        {ChestID::DAILY, false, ChestID::DAILY, 0},     {ChestID::NONE, false, ChestID::NONE, 0},
    };
    for (const Case& c : cases) {
        const std::string name(engine::EnumToName(c.id));
        EXPECT_EQ(ChestData::CanUpgrade(c.id), c.canUpgrade) << name;
        EXPECT_EQ(ChestData::GetUpgradedChestID(c.id), c.upgraded) << name;
        EXPECT_EQ(chests->GetUpgradePrice(c.id), c.price) << name;
    }
}

TEST_F(ChestDataTest, RainbowPriceInTheContentIsNeverCharged) {
    // Even content that put a price on the best chest must not sell an upgrade to a kind that does not exist.
    for (DBChest& row : db->DBChests)
        if (row.id == ChestID::RAINBOW) row.upgradePrice = 500;
    // Constructed after the edit, so the 500 is in the table this instance is built from. LEGEND
    // is checked as well, to show that only the top kind has its price suppressed.
    const ChestData priced(*db, *data, random);
    EXPECT_EQ(priced.GetUpgradePrice(ChestID::RAINBOW), 0);
    EXPECT_EQ(priced.GetUpgradePrice(ChestID::LEGEND), 150);
}

// The wait is 180 minutes and begins at the first start, so a new player does not find the chest
// ready.
TEST_F(ChestDataTest, FreeChestCountsDownFromTheFirstStart) {
    EXPECT_FALSE(chests->IsTimeout(ChestID::FREE));
    EXPECT_EQ(chests->GetRemainingMinutes(ChestID::FREE), 180);
    EXPECT_EQ(chests->GetRemainingTime(ChestID::FREE), "3h0m");

    // 180 - 60.5 leaves 119.5 minutes. Both the text and the minute count round down, to 1h59m and
    // 119.
    Wait(60.5);
    EXPECT_EQ(chests->GetRemainingTime(ChestID::FREE), "1h59m");
    EXPECT_EQ(chests->GetRemainingMinutes(ChestID::FREE), 119);

    // Now half a minute is left. The text switches to seconds, and the chest is not ready while
    // any time remains.
    Wait(119);
    EXPECT_FALSE(chests->IsTimeout(ChestID::FREE));
    EXPECT_EQ(chests->GetRemainingTime(ChestID::FREE), "30s");
    EXPECT_EQ(chests->GetTimeSpan(ChestID::FREE), std::chrono::seconds(30));

    Wait(0.5);
    EXPECT_TRUE(chests->IsTimeout(ChestID::FREE));
    EXPECT_EQ(chests->GetRemainingTime(ChestID::FREE), "0s");
    // Past the end the text stays at 0s and does not turn negative.
    Wait(10);
    EXPECT_TRUE(chests->IsTimeout(ChestID::FREE));
    EXPECT_EQ(chests->GetRemainingTime(ChestID::FREE), "0s");
    EXPECT_EQ(chests->GetNeedGemForQuickOpen(ChestID::FREE), 0);
}

TEST_F(ChestDataTest, CountdownUsesTheSelectedLanguage) {
    // The language is selected before StrData is initialised from the database, so the texts used
    // below are the Chinese ones. After 55 minutes, 125 remain, which is 2 hours and 5 minutes.
    db->SelectLanguage(LanguageType::Chinese);
    StrData::init(*db);
    Wait(55);
    EXPECT_EQ(chests->GetRemainingTime(ChestID::FREE), "2小时5分");
    EXPECT_EQ(chests->GetName(ChestID::GOLD), "黄金宝箱");
}

TEST_F(ChestDataTest, ChestInfiniteMakesEveryKindReady) {
    DebugSwitches debug;
    debug.CHEST_INFINITE = true;
    Start(debug);
    // No time has passed and none of the general chests was put into the queue, so the switch
    // alone makes them ready.
    for (const ChestID id : {ChestID::FREE, ChestID::DAILY, ChestID::SILVER, ChestID::GOLD, ChestID::EPIC,
                             ChestID::LEGEND, ChestID::RAINBOW}) {
        EXPECT_TRUE(chests->IsTimeout(id)) << engine::EnumToName(id);
    }
}

TEST_F(ChestDataTest, RewardsOfTheRealChestsFollowTheirTables) {
    struct Expect {
        ChestID id;
        int coinBase;
        int fragmentItemsMin;  // groups of fragments, all at rate 100
    };
    const std::vector<Expect> cases = {
        {ChestID::FREE, 300, 1},  {ChestID::DAILY, 800, 1},   {ChestID::SILVER, 500, 1},    {ChestID::GOLD, 1200, 2},
        {ChestID::EPIC, 2500, 2}, {ChestID::LEGEND, 5000, 2}, {ChestID::RAINBOW, 10000, 2},
    };
    for (const Expect& c : cases) {
        const std::string name(engine::EnumToName(c.id));
        // Rolls are random, so each kind is opened many times to give the bounds a real chance to
        // fail.
        for (int opening = 0; opening < 300; ++opening) {
            const std::vector<CommonItemData> rewards = chests->GetRewards(c.id);
            // An empty result must stop the test, because the checks below read rewards[0].
            ASSERT_FALSE(rewards.empty()) << name;
            // The coin group comes first in every table.
            EXPECT_EQ(rewards[0].itemType, ItemType::Currency) << name;
            EXPECT_EQ(rewards[0].currencyID, CurrencyID::COIN) << name;
            // The coin count may differ from its base by up to 256 either way: a FREE chest gives
            // 44 to 556, a RAINBOW chest 9744 to 10256.
            EXPECT_GE(rewards[0].count, c.coinBase - 256) << name;
            EXPECT_LE(rewards[0].count, c.coinBase + 256) << name;
            int fragmentItems = 0;
            for (const CommonItemData& item : rewards) {
                EXPECT_GE(item.count, 0) << name;
                if (item.itemType == ItemType::CarFragment) ++fragmentItems;
            }
            // The check is for equality, so a missing fragment group and an extra one both fail.
            EXPECT_EQ(fragmentItems, c.fragmentItemsMin) << name;
        }
    }
    // Openings vary around the same base: the rows keep their configured counts.
    for (size_t i = 0; i < db->DBChestRewards.size(); ++i)
        EXPECT_EQ(chests->dbLevelRewards[i].commonItem->count, db->DBChestRewards[i].count) << "row " << i;
}

TEST_F(ChestDataTest, RewardsAreRepeatableWithTheSameSeed) {
    // Reseeds the shared source and then rolls 40 openings in a fixed order. The order matters,
    // because every roll takes its numbers from the same sequence.
    const auto openings = [&](uint64_t seed) {
        random.Seed(seed);
        std::vector<std::vector<CommonItemData>> all;
        for (const ChestID id : {ChestID::SILVER, ChestID::GOLD, ChestID::LEGEND, ChestID::RAINBOW})
            for (int i = 0; i < 10; ++i) all.push_back(chests->GetRewards(id));
        return all;
    };
    const auto first = openings(42);
    // Repeating the seed must give equal openings even though others were rolled in between, so
    // GetRewards may not carry anything over from earlier calls.
    EXPECT_EQ(openings(42), first);
    EXPECT_NE(openings(43), first);
}

TEST_F(ChestDataTest, LegendChestSometimesHoldsOneOfTheLastFiveCars) {
    const std::set<CarID> lastFive = {CarID::BENMA, CarID::FUKUA, CarID::RAP, CarID::TIEDIFEIXING, CarID::YALUJI};
    int cars = 0;
    // At about 11 % the expected number is near 220 in 2000 openings. The limits of 150 and 300
    // leave room for chance but still catch a rate that is clearly off.
    for (int i = 0; i < 2000; ++i) {
        for (const CommonItemData& item : chests->GetRewards(ChestID::LEGEND)) {
            if (item.itemType != ItemType::Car) continue;
            ++cars;
            EXPECT_TRUE(lastFive.count(item.carID)) << static_cast<int>(item.carID);
        }
    }
    // Rate 10: about 11 % of openings.
    EXPECT_GT(cars, 150);
    EXPECT_LT(cars, 300);
}

TEST_F(ChestDataTest, DealingGivesThePlayerEveryItemOfTheOpening) {
    for (const ChestID id : {ChestID::FREE, ChestID::DAILY, ChestID::SILVER, ChestID::GOLD, ChestID::EPIC,
                             ChestID::LEGEND, ChestID::RAINBOW}) {
        const std::string name(engine::EnumToName(id));
        for (int opening = 0; opening < 20; ++opening) {
            // Balances and fragment counts are taken before the deal, then the dealt items are
            // added to them. The record must end up at exactly these sums, so an item that is
            // skipped or paid twice shows up.
            std::map<CurrencyID, int> balances;
            for (const CurrencyID c : {CurrencyID::COIN, CurrencyID::GEM, CurrencyID::POWER, CurrencyID::CUP})
                balances[c] = data->GetCurrency(c);
            std::map<CarID, int> fragments;
            for (const DBCar& car : db->DBCars) fragments[car.id] = data->GetCarFragmentCount(car.id);
            int notified = 0;
            const auto handle = data->onCurrencyChanged.Add([&] { ++notified; });

            const std::vector<CommonItemData> dealt = chests->DealRewards(id);
            // The handler holds a reference to notified, which lives only for this pass of the
            // loop, so it has to be removed before the pass ends.
            data->onCurrencyChanged.Remove(handle);

            int currencyItems = 0;
            for (const CommonItemData& item : dealt) {
                switch (item.itemType) {
                    case ItemType::Currency:
                        balances[item.currencyID] += item.count;
                        ++currencyItems;
                        break;
                    case ItemType::CarFragment:
                        fragments[item.carID] += item.count;
                        break;
                    case ItemType::Car:
                        EXPECT_TRUE(data->IsCarOwned(item.carID)) << name;
                        break;
                    default:
                        break;
                }
            }
            for (const auto& [currency, expected] : balances)
                EXPECT_EQ(data->GetCurrency(currency), expected) << name << " " << engine::EnumToName(currency);
            for (const auto& [car, expected] : fragments) {
                EXPECT_EQ(data->GetCarFragmentCount(car), expected) << name << " " << engine::EnumToName(car);
                // Fragments count as owning the car: any car with at least one fragment must be
                // reported as owned.
                if (expected > 0) {
                    EXPECT_TRUE(data->IsCarOwned(car)) << name;
                }
            }
            // Each currency item raises one notification, even when two items carry the same
            // currency. They are not merged.
            EXPECT_EQ(notified, currencyItems) << name;
        }
    }
}

TEST_F(ChestDataTest, DealingAChestItemGivesNothing) {
    DBChestReward chestItem;
    chestItem.id = ChestID::SILVER;
    chestItem.type = ItemType::Chest;
    chestItem.group = 1;
    chestItem.rate = 100;
    chestItem.itemID = "GOLD";
    chestItem.count = 1;
    // The table now has a single row at rate 100, so the opening consists of this one item.
    db->DBChestRewards = {chestItem};
    ChestData onlyChest(*db, *data, random);
    const auto queue = data->GetGeneralChestQueue();
    const int coins = data->GetCurrency(CurrencyID::COIN);

    // The chest item is still reported in the result, but neither the queue nor the coins change.
    // Code that shows rewards can therefore list an item that the player's record did not receive.
    const auto dealt = onlyChest.DealRewards(ChestID::SILVER);
    ASSERT_EQ(dealt.size(), 1u);
    EXPECT_EQ(dealt[0].chestID, ChestID::GOLD);
    EXPECT_EQ(data->GetGeneralChestQueue(), queue);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins);
}

}  // namespace
}  // namespace cargame
