// The pacing facts that docs/economy.md states, computed from the database that ships. When a balance change
// breaks one of them, change the document and the bound here together.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include "foundation/db/GameDB.h"
#include "foundation/db/RealGameData.h"

namespace cargame::testing {
namespace {

// Rules of the game that live in code, not in the database.
constexpr int kPowerPerRace = 10;           // one race costs 10 power
constexpr int kMinutesPerPower = 1;         // power regenerates one per minute
constexpr int kRacesForRacerChest = 10;     // the daily racer chest fills after 10 races
constexpr int kBarsPerDay = 3;              // the player we design for comes back to a full bar three times a day
constexpr int kTrackLength = 720;           // the track builder fills a road up to 720 m
constexpr int kMinutesPerQuickOpenGem = 5;  // quick open costs one gem per 5 minutes left

class Economy : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = LoadRealGameDB(); }
    static void TearDownTestSuite() { db_.reset(); }

    const GameDB& db() const { return *db_; }
    const DBGameConst& consts() const { return db().DBGameConsts.front(); }

    // "Average results": the four places equally often.
    double AverageCups() const {
        double sum = 0;
        for (const DBGameReward& r : db().DBGameRewards) sum += r.cup;
        return sum / db().DBGameRewards.size();
    }
    double AverageCoins() const {
        double sum = 0;
        for (const DBGameReward& r : db().DBGameRewards) sum += r.coin;
        return sum / db().DBGameRewards.size();
    }
    int CupsFor(RankID rank) const {
        for (const DBRank& r : db().DBRanks)
            if (r.id == rank) return r.cupCount;
        ADD_FAILURE() << "no rank row";
        return 0;
    }
    int RacesToCups(int cups) const { return static_cast<int>(std::ceil(cups / AverageCups())); }
    int RacesPerFullBar() const { return consts().POWER_MAX / kPowerPerRace; }

    const DBCar& Starter() const {
        for (const DBCar& c : db().DBCars)
            if (c.id == CarID::DIBIAOZUIQIANG) return c;
        throw std::runtime_error("no starter car");
    }
    std::vector<DBCar> CarsByUnlock() const {
        std::vector<DBCar> cars = db().DBCars;
        std::stable_sort(cars.begin(), cars.end(),
                         [](const DBCar& a, const DBCar& b) { return a.useRank < b.useRank; });
        return cars;
    }
    double BarMax(CarAttributeID id) const {
        for (const DBCarAttribute& a : db().DBCarAttributes)
            if (a.id == id) return a.max;
        return 1;
    }
    // How strong a fully upgraded car looks in the garage (weight is a trait, not strength).
    double TopStrength(const DBCar& c) const {
        return c.powerMax / BarMax(CarAttributeID::POWER) + c.speedMax / BarMax(CarAttributeID::SPEED) +
               c.nitroMax / BarMax(CarAttributeID::NITRO) + c.handlingMax / BarMax(CarAttributeID::HANDLING);
    }

    static inline std::shared_ptr<GameDB> db_;
};

TEST_F(Economy, ARaceOfAverageResultsPays) {
    EXPECT_DOUBLE_EQ(AverageCups(), 11.5);
    EXPECT_DOUBLE_EQ(AverageCoins(), 170.0);
    const auto& r = db().DBGameRewards;
    // Better places pay more; last place costs cups, so a rank has to be held, not only reached.
    for (size_t p = 1; p < r.size(); ++p) {
        EXPECT_LT(r[p].cup, r[p - 1].cup) << p;
        EXPECT_LT(r[p].coin, r[p - 1].coin) << p;
    }
    EXPECT_LT(r.back().cup, 0);
}

TEST_F(Economy, TheFirstNewCarComesAfterFourRaces) {
    EXPECT_LE(Starter().useRank, RankID::BRONZEi);
    const std::vector<DBCar> byUnlock = CarsByUnlock();
    ASSERT_EQ(byUnlock[0].id, Starter().id);
    const DBCar& first = byUnlock[1];
    const int races = RacesToCups(CupsFor(first.useRank));
    EXPECT_EQ(races, 4);
    // Owning it does not depend on luck: the first career mission hands it over by then.
    const auto gift = std::find_if(db().DBMissions.begin(), db().DBMissions.end(), [&](const DBMission& m) {
        return m.type == MissionTypeID::Total_Finish && m.dependOn == -1 && m.rewardType == ItemType::Car &&
               m.rewardID == engine::EnumToName(first.id);
    });
    ASSERT_NE(gift, db().DBMissions.end());
    EXPECT_LE(gift->value, races);
}

// A new player's first bar of energy, six races of average results, paid with nothing: a chest opens, the
// first new car comes, and the first chest the lottery is likely to give can be opened at once with the gems the
// game starts with.
TEST_F(Economy, TheFirstEnergyBarOpensAChestAndBringsTheFirstNewCar) {
    const int races = RacesPerFullBar();
    ASSERT_EQ(races, 6);
    // The gift of the first sign-in day is a chest, which opens at once, without a slot.
    const DBSignReward& firstDay = db().DBSignRewards.front();
    EXPECT_EQ(firstDay.itemType, ItemType::Chest);
    // The first new car: the rank that unlocks it and the mission that hands it over, both within the bar.
    const DBCar& first = CarsByUnlock()[1];
    EXPECT_LE(RacesToCups(CupsFor(first.useRank)), races);
    // The lottery comes twice in the bar; its most likely chest opens for fewer gems than a new player has.
    EXPECT_LE(2 * consts().WORLD_CUP_COUNT, races);
    std::map<ChestID, int> rolls;
    for (const DBLottery& l : db().DBLotteryList) rolls[l.chestID] += l.weightMax - l.weightMin + 1;
    const ChestID likeliest = std::max_element(rolls.begin(), rolls.end(), [](const auto& a, const auto& b) {
                                  return a.second < b.second;
                              })->first;
    EXPECT_EQ(likeliest, ChestID::SILVER);
    const auto minutesOf = [&](ChestID id) {
        for (const DBChest& c : db().DBChests)
            if (c.id == id) return c.time;
        ADD_FAILURE() << "no chest row";
        return 0;
    };
    EXPECT_LE(minutesOf(likeliest) / kMinutesPerQuickOpenGem, consts().INITIAL_GEM);
    // The first free chest stays hours away: the session still ends with something to come back to.
    EXPECT_GT(minutesOf(ChestID::FREE), 60);
}

TEST_F(Economy, CarsAreSpreadOverTheLadderAndGetStronger) {
    std::set<RankID> unlockRanks;
    for (const DBCar& c : db().DBCars) unlockRanks.insert(c.useRank);
    EXPECT_EQ(unlockRanks.size(), db().DBCars.size());

    const std::vector<DBCar> byUnlock = CarsByUnlock();
    const int lastCarRaces = RacesToCups(CupsFor(byUnlock.back().useRank));
    EXPECT_GE(lastCarRaces, 600);
    EXPECT_LE(lastCarRaces, 700);
    for (size_t i = 1; i < byUnlock.size(); ++i)
        EXPECT_GT(TopStrength(byUnlock[i]), TopStrength(byUnlock[i - 1])) << engine::EnumToName(byUnlock[i].id);

    // Every range fits its bar, and no two cars are the same car.
    std::set<std::vector<int>> ranges;
    for (const DBCar& c : db().DBCars) {
        for (int v : {c.powerMin, c.powerMax}) EXPECT_LE(v, BarMax(CarAttributeID::POWER));
        for (int v : {c.weightMin, c.weightMax}) EXPECT_LE(v, BarMax(CarAttributeID::WEIGHT));
        for (int v : {c.speedMin, c.speedMax}) EXPECT_LE(v, BarMax(CarAttributeID::SPEED));
        for (int v : {c.nitroMin, c.nitroMax}) EXPECT_LE(v, BarMax(CarAttributeID::NITRO));
        for (int v : {c.handlingMin, c.handlingMax}) EXPECT_LE(v, BarMax(CarAttributeID::HANDLING));
        EXPECT_TRUE(ranges
                        .insert({c.powerMin, c.powerMax, c.weightMin, c.weightMax, c.speedMin, c.speedMax, c.nitroMin,
                                 c.nitroMax, c.handlingMin, c.handlingMax})
                        .second);
    }
}

TEST_F(Economy, RanksComeQuicklyAtFirstAndSlowlyAtTheTop) {
    const auto& ranks = db().DBRanks;
    EXPECT_EQ(ranks[0].gemCount, 0);  // NONE is never shown and pays nothing
    // The first three rank-ups take a handful of races each.
    for (RankID r : {RankID::BRONZEii, RankID::BRONZEiii, RankID::SILVERi}) {
        const int step = RacesToCups(CupsFor(r)) - RacesToCups(CupsFor(static_cast<RankID>(static_cast<int>(r) - 1)));
        EXPECT_GE(step, 3) << engine::EnumToName(r);
        EXPECT_LE(step, 8) << engine::EnumToName(r);
    }
    // Each step needs at least as many cups as the one before, and pays at least as many gems.
    for (size_t i = 3; i < ranks.size(); ++i) {
        EXPECT_GE(ranks[i].cupCount - ranks[i - 1].cupCount, ranks[i - 1].cupCount - ranks[i - 2].cupCount) << i;
        EXPECT_GE(ranks[i].gemCount, ranks[i - 1].gemCount) << i;
    }
    // The top of the ladder: about 650 races, five weeks of a player racing three full bars a day.
    const int topRaces = RacesToCups(ranks.back().cupCount);
    EXPECT_EQ(topRaces, 644);
    const double days = static_cast<double>(topRaces) / (kBarsPerDay * RacesPerFullBar());
    EXPECT_GE(days, 30);
    EXPECT_LE(days, 40);
}

TEST_F(Economy, DailyEnergyBudgetCoversTheDailyGoals) {
    EXPECT_EQ(RacesPerFullBar(), 6);
    // A full bar refills in an hour: ten minutes per race.
    EXPECT_EQ(consts().POWER_MAX * kMinutesPerPower, 60);
    const int racesPerDay = kBarsPerDay * RacesPerFullBar();
    EXPECT_GE(racesPerDay, kRacesForRacerChest);
    EXPECT_EQ(consts().INITIAL_POWER, consts().POWER_MAX);  // a new player starts with a full bar

    for (const DBMission& m : db().DBMissions) {
        if (m.type == MissionTypeID::Daily_Finish) {
            EXPECT_LE(m.value, racesPerDay) << m.id;
        } else if (m.type == MissionTypeID::Daily_First) {
            EXPECT_LE(m.value, racesPerDay / 4) << m.id;  // a quarter of the races won
        } else if (m.type == MissionTypeID::Daily_Cup) {
            EXPECT_LE(m.value, racesPerDay * AverageCups() / 2) << m.id;
        }
    }
    // The lottery comes every few races, so a day brings several general chests.
    EXPECT_GE(racesPerDay / consts().WORLD_CUP_COUNT, 4);
}

TEST_F(Economy, UpgradesCostMoreAtEveryLevel) {
    const DBGameConst& c = consts();
    // A car's top stored level is LEVEL_MAX, so a fully upgraded car shows its full range.
    EXPECT_EQ(c.LEVEL_MAX, c.OPEN_LEVEL - 1);
    const auto& ups = db().DBCarUpgrades;
    ASSERT_EQ(static_cast<int>(ups.size()), c.OPEN_LEVEL - 1);
    for (size_t i = 0; i < ups.size(); ++i) {
        EXPECT_EQ(ups[i].level, static_cast<int>(i) + 1);
        EXPECT_EQ(ups[i].currencyID, CurrencyID::COIN);
        if (i > 0) {
            EXPECT_GT(ups[i].currencyCount, ups[i - 1].currencyCount) << i;
            EXPECT_GE(ups[i].fragment, ups[i - 1].fragment) << i;
        }
    }
    const auto coinsUpTo = [&](int shownLevel) {
        int sum = 0;
        for (int l = 1; l < shownLevel; ++l) sum += ups[l - 1].currencyCount;
        return sum;
    };
    // A new player can upgrade the starter at once, three times.
    EXPECT_GE(c.INITIAL_COIN, coinsUpTo(4));
    // Level 10 costs about 45 races of coins; the top level about 430.
    EXPECT_EQ(coinsUpTo(10), 7650);
    EXPECT_EQ(static_cast<int>(std::ceil(coinsUpTo(10) / AverageCoins())), 45);
    EXPECT_EQ(coinsUpTo(c.OPEN_LEVEL), 73350);
    int fragments = 0;
    for (const DBCarUpgrade& u : ups) fragments += u.fragment;
    EXPECT_EQ(fragments, 128);
}

// Expected amount per opening of each reward, by kind ("COIN", "GEM", "POWER", "CarFragment", "Car").
std::map<std::string, double> ExpectedRewards(const GameDB& db, ChestID chest) {
    std::map<int, std::vector<const DBChestReward*>> groups;
    for (const DBChestReward& r : db.DBChestRewards)
        if (r.id == chest) groups[r.group].push_back(&r);
    std::map<std::string, double> out;
    for (const auto& [group, rows] : groups) {
        const int rate = rows.front()->rate;
        const double chance = rate >= 100 ? 1.0 : (rate + 1) / 100.0;
        for (const DBChestReward* r : rows) {
            const std::string kind =
                r->type == ItemType::Currency ? r->itemID : std::string(engine::EnumToName(r->type));
            out[kind] += chance * r->count / rows.size();
        }
    }
    return out;
}

TEST_F(Economy, BetterChestsTakeLongerAndGiveMore) {
    const ChestID general[] = {ChestID::SILVER, ChestID::GOLD, ChestID::EPIC, ChestID::LEGEND, ChestID::RAINBOW};
    std::map<ChestID, const DBChest*> chests;
    for (const DBChest& c : db().DBChests) chests[c.id] = &c;
    for (size_t i = 1; i < std::size(general); ++i) {
        const ChestID a = general[i - 1], b = general[i];
        EXPECT_GT(chests[b]->time, chests[a]->time) << engine::EnumToName(b);
        EXPECT_GT(ExpectedRewards(db(), b)["COIN"], ExpectedRewards(db(), a)["COIN"]) << engine::EnumToName(b);
        EXPECT_GT(ExpectedRewards(db(), b)["CarFragment"], ExpectedRewards(db(), a)["CarFragment"]);
        if (b != ChestID::RAINBOW) {
            EXPECT_GT(chests[b]->upgradePrice, chests[a]->upgradePrice);
        }
    }
    // Every chest pays coins and fragments; between them the chests give every kind of reward.
    std::set<std::string> kinds;
    for (const DBChest& c : db().DBChests) {
        const auto expected = ExpectedRewards(db(), c.id);
        EXPECT_GT(expected.at("COIN"), 0) << engine::EnumToName(c.id);
        EXPECT_GT(expected.at("CarFragment"), 0) << engine::EnumToName(c.id);
        for (const auto& [kind, amount] : expected) kinds.insert(kind);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"COIN", "GEM", "POWER", "CarFragment", "Car"}));
    // A new player's free chest is three hours away, so the first session ends with something to come back to.
    EXPECT_EQ(chests[ChestID::FREE]->time, 180);
}

// The day we design for: three full bars of races, three free chests, the racer chest, three lottery chests
// opened, every daily mission collected.
TEST_F(Economy, ADesignDayPaysForSteadyProgress) {
    constexpr int kFreeChests = 3;
    constexpr int kGeneralChests = 3;
    constexpr double kRaceFragments = 1.5;  // a race result gives 1 or 2 fragments of a random car
    const int races = kBarsPerDay * RacesPerFullBar();

    std::map<std::string, double> day;
    day["COIN"] += races * AverageCoins();
    day["CarFragment"] += races * kRaceFragments;
    const auto addChest = [&](ChestID chest, double times) {
        for (const auto& [kind, amount] : ExpectedRewards(db(), chest)) day[kind] += times * amount;
    };
    addChest(ChestID::FREE, kFreeChests);
    addChest(ChestID::DAILY, 1);
    for (const DBLottery& l : db().DBLotteryList)
        addChest(l.chestID, kGeneralChests * (l.weightMax - l.weightMin + 1) / 99.0);
    std::map<MissionTypeID, MissionGroup> groups;
    for (const DBMissionType& t : db().DBMissionTypes) groups[t.id] = t.group;
    for (const DBMission& m : db().DBMissions)
        if (groups[m.type] == MissionGroup::Daily && m.rewardType == ItemType::Currency)
            day[m.rewardID] += m.rewardCount;

    // Coins: about 9,500 a day, so a car's level 10 costs less than a day and its top level about eight days.
    EXPECT_GE(day["COIN"], 9000);
    EXPECT_LE(day["COIN"], 10000);
    // Fragments arrive spread over all fifteen cars: about four of any one car a day, a month to its top level.
    const double perCar = day["CarFragment"] / static_cast<int>(CarID::Count);
    EXPECT_GE(perCar, 3.5);
    EXPECT_LE(perCar, 4.5);
    int fragmentsToTop = 0;
    for (const DBCarUpgrade& u : db().DBCarUpgrades) fragmentsToTop += u.fragment;
    EXPECT_GE(fragmentsToTop / perCar, 28);
    EXPECT_LE(fragmentsToTop / perCar, 38);
    // Rewards top the energy up by about 85 power: eight more races for a player who keeps going.
    EXPECT_GE(day["POWER"] / kPowerPerRace, 6);
    EXPECT_LE(day["POWER"] / kPowerPerRace, 11);
    // Gems without rank rewards: about 50 a day, half a quick-opened gold chest.
    EXPECT_GE(day["GEM"], 40);
    EXPECT_LE(day["GEM"], 60);
}

TEST_F(Economy, LotteryMostlyGivesSilverAndRarelyRainbow) {
    std::map<ChestID, int> odds;
    for (const DBLottery& l : db().DBLotteryList) odds[l.chestID] += l.weightMax - l.weightMin + 1;
    EXPECT_EQ(odds[ChestID::SILVER], 55);
    EXPECT_GT(odds[ChestID::GOLD], odds[ChestID::EPIC]);
    EXPECT_GT(odds[ChestID::EPIC], odds[ChestID::LEGEND]);
    EXPECT_GT(odds[ChestID::LEGEND], odds[ChestID::RAINBOW]);
    EXPECT_GE(odds[ChestID::RAINBOW], 1);
}

TEST_F(Economy, ShopSellsEveryProductOnceAndBiggerPacksAreBetterValue) {
    std::map<STR, int> products;
    for (const DBShop& s : db().DBShopItems) ++products[s.name];
    for (int k = static_cast<int>(STR::SMALLCOINS); k <= static_cast<int>(STR::INFINITEENERGY); ++k)
        EXPECT_EQ(products[static_cast<STR>(k)], 1) << engine::EnumToName(static_cast<STR>(k));

    std::map<ShopID, double> lastValue;
    std::map<ChestID, int> quickOpen;
    for (const DBChest& c : db().DBChests) quickOpen[c.id] = c.time / kMinutesPerQuickOpenGem;
    for (const DBShop& s : db().DBShopItems) {
        if (s.id == ShopID::GEM) {
            EXPECT_EQ(s.currencyID, CurrencyID::MONEY) << s.index;
            EXPECT_FALSE(s.googleID.empty());
            EXPECT_FALSE(s.iosID.empty());
        }
        if (s.id == ShopID::COIN || s.id == ShopID::POWER) {
            EXPECT_EQ(s.currencyID, CurrencyID::GEM) << s.index;
            const double value = static_cast<double>(s.count) / s.currencyCount;
            EXPECT_GE(value, lastValue[s.id]) << s.index;
            lastValue[s.id] = value;
        }
        if (s.id == ShopID::CHEST) {
            // Buying a chest never undercuts opening one from the lottery at once.
            const ChestID chest = *engine::EnumFromName<ChestID>(s.itemID);
            EXPECT_GE(s.currencyCount, quickOpen[chest]) << s.itemID;
        }
    }
}

TEST_F(Economy, ChestCardsInTheShopMatchTheRewardTables) {
    for (const DBShop& s : db().DBShopItems) {
        if (s.type != ItemType::Chest) continue;
        const ChestID chest = *engine::EnumFromName<ChestID>(s.itemID);
        std::map<ItemQualityID, std::pair<int, int>> cards;  // sure draws, chance draws
        std::set<int> seen;
        for (const DBChestReward& r : db().DBChestRewards) {
            if (r.id != chest || !seen.insert(r.group).second) continue;
            (r.rate >= 100 ? cards[r.quality].first : cards[r.quality].second)++;
        }
        const auto text = [&](ItemQualityID q) {
            const auto [sure, chance] = cards[q];
            return chance == 0 ? std::to_string(sure) : std::to_string(sure) + "~" + std::to_string(sure + chance);
        };
        EXPECT_EQ(s.greenCards, text(ItemQualityID::GREEN)) << s.itemID;
        EXPECT_EQ(s.blueCards, text(ItemQualityID::BLUE)) << s.itemID;
        EXPECT_EQ(s.purpleCards, text(ItemQualityID::PURPLE)) << s.itemID;
    }
}

TEST_F(Economy, MissionsWatchCountersThatMove) {
    std::map<MissionTypeID, const DBMissionType*> types;
    for (const DBMissionType& t : db().DBMissionTypes) types[t.id] = &t;
    int daily = 0, growth = 0;
    for (const DBMission& m : db().DBMissions) {
        // No game event raises these two counters, so such a mission could never be completed.
        EXPECT_NE(m.type, MissionTypeID::Total_Cars) << m.id;
        EXPECT_NE(m.type, MissionTypeID::All_Rank) << m.id;
        // A chest handed out by a mission is not opened anywhere, so missions pay other things.
        EXPECT_NE(m.rewardType, ItemType::Chest) << m.id;
        EXPECT_GT(m.value, 0) << m.id;
        (types.at(m.type)->group == MissionGroup::Daily ? daily : growth)++;
        if (m.dependOn != -1) {
            const auto before = std::find_if(db().DBMissions.begin(), db().DBMissions.end(),
                                             [&](const DBMission& o) { return o.id == m.dependOn; });
            // A ladder climbs: the next step asks for more of the same.
            EXPECT_EQ(before->type, m.type) << m.id;
            EXPECT_GT(m.value, before->value) << m.id;
        }
    }
    EXPECT_GE(daily, 5);
    EXPECT_GE(growth, 15);
}

TEST_F(Economy, ANewPlayersTrackIsFullLength) {
    const DBGameConst& c = consts();
    const int kindMax[] = {c.ROAD_GENERAL_MAX, c.ROAD_PROP_MAX,  c.ROAD_SLOPE_MAX,     c.ROAD_COMBINE_MAX,
                           c.ROAD_ONDULE_MAX,  c.ROAD_BLOCK_MAX, c.ROAD_BARRICADE_MAX, c.ROAD_MOBILITY_MAX};
    // Even the fewest copies the chunk rows of an unranked player can draw make a road of full length.
    int guaranteed = 0;
    for (int kind = 0; kind < static_cast<int>(RoadChunkID::COUNT); ++kind) {
        int fewest = 0, shortest = 0;
        for (const DBRoadChunk& r : db().DBRoadChunks) {
            if (r.id != static_cast<RoadChunkID>(kind) || r.unlockRank > RankID::NONE) continue;
            fewest += r.min;
            shortest = shortest == 0 ? r.length : std::min(shortest, r.length);
        }
        guaranteed += std::min(fewest, kindMax[kind]) * shortest;
    }
    EXPECT_GE(guaranteed, kTrackLength);
    // Higher ranks bring new kinds of chunk: every kind but the plain road has rows that are locked at first.
    std::set<RoadChunkID> lockedKinds;
    for (const DBRoadChunk& r : db().DBRoadChunks)
        if (r.unlockRank > RankID::BRONZEi) lockedKinds.insert(r.id);
    EXPECT_GE(lockedKinds.size(), 5u);
}

TEST_F(Economy, OpponentNamesAreVaried) {
    std::set<std::string> names, lastNames;
    for (const DBPlayerName& n : db().DBPlayerNames) {
        names.insert(n.adj + n.lastName + n.firstName);
        lastNames.insert(n.lastName);
    }
    EXPECT_GE(names.size(), 40u);
    EXPECT_EQ(names.size(), db().DBPlayerNames.size());
    EXPECT_GE(lastNames.size(), 40u);
}

TEST_F(Economy, TheSignInWeekEndsWithItsBestGift) {
    const auto& days = db().DBSignRewards;
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days.back().itemType, ItemType::Chest);
    EXPECT_EQ(days.back().itemID, "EPIC");
    for (size_t d = 0; d < days.size(); ++d) EXPECT_EQ(days[d].name, static_cast<STR>(static_cast<int>(STR::DAY1) + d));
}

}  // namespace
}  // namespace cargame::testing
