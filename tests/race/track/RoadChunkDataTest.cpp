/*
 * Checks how RoadChunkData turns a table of chunk rows into the ordered list of chunks that makes
 * up one road. Helpers build rows and databases; each database under test is the shared real one
 * or a changed copy of it. The first tests call one operation at a time, the next lay whole roads,
 * mostly from small tables with results worked out by hand, and the last lay many roads from the
 * real table and check rules that must hold whatever was drawn. The generators have fixed seeds,
 * so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "foundation/db/GameDB.h"
#include "foundation/db/RealGameData.h"
#include "race/track/RoadChunkData.h"

namespace cargame {
namespace {

using Data = RoadChunkData::Data;

// The static loads the database on the first call and every later call returns the same instance.
// It is const because a change made by one test would leak into the tests after it; those that
// need other values copy it.
const GameDB& RealDB() {
    static const std::shared_ptr<GameDB> db = testing::LoadRealGameDB();
    return *db;
}

// A row whose folder is its kind's name, so a chosen path tells its kind.
DBRoadChunk Row(RoadChunkID id, std::string name, int min, int max, int interval, int length,
                RankID unlock = RankID::NONE) {
    DBRoadChunk row;
    row.id = id;
    row.templateName = std::move(name);
    row.min = min;
    row.max = max;
    row.interval = interval;
    row.length = length;
    row.root = std::string(engine::EnumToName(id));
    row.unlockRank = unlock;
    return row;
}

// The real database with its own road table and generous maxima, unless a test sets them.
GameDB WithRoad(std::vector<DBRoadChunk> rows, int generalMax = 20, int specialMax = 5) {
    // A copy, so the constants and tables that a test does not mention keep their real values.
    GameDB db = RealDB();
    db.DBRoadChunks = std::move(rows);
    DBGameConst& c = db.DBGameConsts.front();
    c.ROAD_GENERAL_MAX = generalMax;
    c.ROAD_PROP_MAX = c.ROAD_SLOPE_MAX = c.ROAD_COMBINE_MAX = c.ROAD_ONDULE_MAX = c.ROAD_BLOCK_MAX =
        c.ROAD_BARRICADE_MAX = c.ROAD_MOBILITY_MAX = specialMax;
    return db;
}

std::vector<std::string> Paths(const std::vector<Data>& road) {
    std::vector<std::string> paths;
    for (const Data& d : road) paths.push_back(d.path);
    return paths;
}

// Rows of a database by path, to tell the kind and rules of each chosen record.
std::map<std::string, DBRoadChunk> RowsByPath(const GameDB& db) {
    std::map<std::string, DBRoadChunk> rows;
    // Two rows with the same folder and name would share a key and the later one would win, so
    // lookups here rely on unique paths.
    for (const DBRoadChunk& row : db.DBRoadChunks) rows[row.root + "/" + row.templateName] = row;
    return rows;
}

// Accepts the capitals that Row() takes from the enum name as well as the spelling General.
// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool IsGeneral(const Data& d) {
    return d.path.rfind("GENERAL/", 0) == 0 || d.path.rfind("General/", 0) == 0;
}

// Needs rank values that run from 0 to Count without gaps. The result goes from the lowest rank to
// the highest, which the last test relies on when it compares neighbours.
std::vector<RankID> AllRanks() {
    std::vector<RankID> ranks;
    for (int r = 0; r < static_cast<int>(RankID::Count); ++r) ranks.push_back(static_cast<RankID>(r));
    return ranks;
}

// ---- the operations one by one ---------------------------------------------------------------------

TEST(RoadChunkDataTest, GroupsTheRowsByKindInTableOrder) {
    engine::Random random(1);
    const RoadChunkData data(RealDB(), random);
    ASSERT_EQ(data.allChunks.size(), RealDB().DBRoadChunks.size());
    ASSERT_EQ(data.chunks.size(), static_cast<size_t>(RoadChunkID::COUNT));
    for (const auto& [id, rows] : data.chunks) {
        std::vector<std::string> expected;
        for (const DBRoadChunk& row : RealDB().DBRoadChunks)
            if (row.id == id) expected.push_back(row.templateName);
        std::vector<std::string> got;
        for (const DBRoadChunk& row : rows) got.push_back(row.templateName);
        EXPECT_EQ(got, expected) << engine::EnumToName(id);
        EXPECT_FALSE(got.empty()) << engine::EnumToName(id);
    }
}

TEST(RoadChunkDataTest, ARecordCarriesIntervalLengthAndTemplatePath) {
    const Data d = RoadChunkData::ConvertToData(Row(RoadChunkID::SLOPE, "Slope_Jump_01", 0, 1, 3, 60));
    EXPECT_EQ(d.path, "SLOPE/Slope_Jump_01");
    EXPECT_EQ(d.interval, 3);
    EXPECT_EQ(d.length, 60);
}

// Ranks compare by their order, and equality counts: a row for SILVERi is closed at BRONZEiii and
// open from SILVERi upwards. NONE is the lowest rank, so a row with it is open at each rank.
TEST(RoadChunkDataTest, AChunkUnlocksAtItsRank) {
    struct Case {
        RankID unlock;
        RankID current;
        bool unlocked;
    };
    const std::vector<Case> cases = {
        {RankID::NONE, RankID::NONE, true},
        {RankID::NONE, RankID::LEGENDARYv, true},
        {RankID::BRONZEi, RankID::NONE, false},
        {RankID::SILVERi, RankID::BRONZEiii, false},
        {RankID::SILVERi, RankID::SILVERi, true},
        {RankID::SILVERi, RankID::SILVERii, true},
        {RankID::LEGENDARYv, RankID::LEGENDARYiv, false},
        {RankID::LEGENDARYv, RankID::LEGENDARYv, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoadChunkData::IsUnlocked(Row(RoadChunkID::PROP, "P", 1, 1, 0, 10, c.unlock), c.current), c.unlocked)
            << engine::EnumToName(c.unlock) << " at " << engine::EnumToName(c.current);
    }
}

// Each limit gets its own number from 10 to 17, so a kind that reads its neighbour's field is
// caught. COUNT is no real kind; asking for it falls back to the general limit, 10.
TEST(RoadChunkDataTest, EachKindHasItsMaximum) {
    GameDB db = RealDB();
    DBGameConst& c = db.DBGameConsts.front();
    c.ROAD_GENERAL_MAX = 10;
    c.ROAD_PROP_MAX = 11;
    c.ROAD_SLOPE_MAX = 12;
    c.ROAD_COMBINE_MAX = 13;
    c.ROAD_ONDULE_MAX = 14;
    c.ROAD_BLOCK_MAX = 15;
    c.ROAD_BARRICADE_MAX = 16;
    c.ROAD_MOBILITY_MAX = 17;
    engine::Random random(1);
    const RoadChunkData data(db, random);
    const std::vector<std::pair<RoadChunkID, int>> cases = {
        {RoadChunkID::GENERAL, 10},   {RoadChunkID::PROP, 11},     {RoadChunkID::SLOPE, 12},
        {RoadChunkID::COMBINE, 13},   {RoadChunkID::ONDULE, 14},   {RoadChunkID::BLOCK, 15},
        {RoadChunkID::BARRICADE, 16}, {RoadChunkID::MOBILITY, 17}, {RoadChunkID::COUNT, 10},
    };
    for (const auto& [id, max] : cases) EXPECT_EQ(data.GetMax(id), max) << engine::EnumToName(id);
}

// The limit of 20 is far above the most these rows can give, 3 of A plus 2 of B, so the cut never
// disturbs the counts. B has equal min and max and must give 2 in each round, while A has 200
// rounds to show 1, 2 and 3.
TEST(RoadChunkDataTest, SiftingDrawsBetweenMinAndMaxCopiesOfEachUnlockedRow) {
    const std::vector<DBRoadChunk> rows = {Row(RoadChunkID::BLOCK, "A", 1, 3, 0, 10),
                                           Row(RoadChunkID::BLOCK, "B", 2, 2, 0, 10),
                                           Row(RoadChunkID::BLOCK, "Locked", 5, 5, 0, 10, RankID::GOLDi)};
    engine::Random random(11);
    const RoadChunkData data(WithRoad(rows, 20, 20), random);
    std::set<int> countsOfA;
    for (int i = 0; i < 200; ++i) {
        const std::vector<Data> copies = data.SiftChunks(RoadChunkID::BLOCK, rows, RankID::SILVERiii);
        const auto a = std::count_if(copies.begin(), copies.end(), [](const Data& d) { return d.path == "BLOCK/A"; });
        const auto b = std::count_if(copies.begin(), copies.end(), [](const Data& d) { return d.path == "BLOCK/B"; });
        EXPECT_EQ(static_cast<size_t>(a + b), copies.size());  // the locked row gives nothing
        EXPECT_EQ(b, 2);
        countsOfA.insert(static_cast<int>(a));
    }
    EXPECT_EQ(countsOfA, (std::set<int>{1, 2, 3}));  // both ends of the range come out
}

// The rows give 3 + 3 = 6 copies against a limit of 2. Of the 15 ways to keep two of six, 3 leave
// only A, 3 only B and 9 one of each. Keeping the same two each time would give a single outcome
// and fail. A limit of 0 removes the kind altogether.
TEST(RoadChunkDataTest, SiftingCutsAKindDownToExactlyItsMaximumAtRandom) {
    const std::vector<DBRoadChunk> rows = {Row(RoadChunkID::BLOCK, "A", 3, 3, 0, 10),
                                           Row(RoadChunkID::BLOCK, "B", 3, 3, 0, 10)};
    engine::Random random(5);
    const RoadChunkData data(WithRoad(rows, 20, 2), random);
    std::set<std::vector<std::string>> outcomes;
    for (int i = 0; i < 100; ++i) {
        const std::vector<Data> copies = data.SiftChunks(RoadChunkID::BLOCK, rows, RankID::NONE);
        ASSERT_EQ(copies.size(), 2u);
        outcomes.insert(Paths(copies));
    }
    // Which copies survive is random: only A, only B and both are all seen.
    EXPECT_TRUE(outcomes.count({"BLOCK/A", "BLOCK/A"}));
    EXPECT_TRUE(outcomes.count({"BLOCK/B", "BLOCK/B"}));
    EXPECT_TRUE(outcomes.count({"BLOCK/A", "BLOCK/B"}));

    engine::Random other(5);
    const RoadChunkData none(WithRoad(rows, 20, 0), other);
    EXPECT_TRUE(none.SiftChunks(RoadChunkID::BLOCK, rows, RankID::NONE).empty());
}

// Index 1 lies between a and b, so both moved records must land there and leave the ends in place.
// The record is taken out of the source list, and false means that list was already empty. The
// final length is 1 + 2 + 10 + 20 = 33.
TEST(RoadChunkDataTest, InsertingMovesOneRecordAndStopsWhenNoneIsLeft) {
    engine::Random random(3);
    const RoadChunkData data(RealDB(), random);
    std::vector<Data> from = {Data{0, 10, "x"}, Data{0, 20, "y"}};
    std::vector<Data> into = {Data{0, 1, "a"}, Data{0, 2, "b"}};
    EXPECT_TRUE(data.InsertChunk(from, into, 1));
    EXPECT_TRUE(data.InsertChunk(from, into, 1));
    EXPECT_FALSE(data.InsertChunk(from, into, 1));
    EXPECT_TRUE(from.empty());
    ASSERT_EQ(into.size(), 4u);
    EXPECT_EQ(into.front().path, "a");
    EXPECT_EQ(into.back().path, "b");
    EXPECT_EQ(RoadChunkData::GetLength(into), 33);
    EXPECT_EQ(RoadChunkData::GetLength({}), 0);
}

// ---- whole roads from small tables ----------------------------------------------------------------------

TEST(RoadChunkDataTest, GeneralChunksFillTheRoadToItsLengthAndTheRestIsDropped) {
    const GameDB db =
        WithRoad({Row(RoadChunkID::GENERAL, "G", 20, 20, 0, 100), Row(RoadChunkID::PROP, "P", 0, 0, 2, 40)});
    engine::Random random(8);
    const RoadChunkData data(db, random);
    const std::vector<Data> road = data.GetRoadChunks(RankID::NONE);
    // 700 m is short of 720, 800 m is not: the eighth chunk is the last one used.
    EXPECT_EQ(road.size(), 8u);
    EXPECT_EQ(RoadChunkData::GetLength(road), 800);
    EXPECT_TRUE(std::all_of(road.begin(), road.end(), IsGeneral));
}

// Three general chunks and the block give 340 m, well under 720 m, and the short road is accepted.
// The block's interval of 2 needs only two of the three chunks; the spare one goes in front of the
// block, not behind it, so the road still ends with a special chunk.
TEST(RoadChunkDataTest, ARoadIsShorterWhenTheGeneralChunksRunOut) {
    const GameDB db =
        WithRoad({Row(RoadChunkID::GENERAL, "G", 3, 3, 0, 100), Row(RoadChunkID::BLOCK, "B", 1, 1, 2, 40)});
    engine::Random random(8);
    const RoadChunkData data(db, random);
    const std::vector<Data> road = data.GetRoadChunks(RankID::NONE);
    EXPECT_EQ(Paths(road), (std::vector<std::string>{"GENERAL/G", "GENERAL/G", "GENERAL/G", "BLOCK/B"}));
    EXPECT_EQ(RoadChunkData::GetLength(road), 340);
}

// The intervals ask for 2 + 3 + 1 = 6 general chunks, 300 m, and the specials add 30 m. Seven more
// general chunks would reach only 680 m, so an eighth brings the road to 730 m. That uses 14 of
// the 20 available, so each interval can be demanded in full. Three specials have 6 possible
// orders.
TEST(RoadChunkDataTest, EverySpecialChunkFollowsItsIntervalAndTheRoadEndsWithOne) {
    const GameDB db = WithRoad({Row(RoadChunkID::GENERAL, "G", 20, 20, 0, 50), Row(RoadChunkID::PROP, "P", 1, 1, 2, 10),
                                Row(RoadChunkID::SLOPE, "S", 1, 1, 3, 10), Row(RoadChunkID::BLOCK, "B", 1, 1, 1, 10)});
    std::set<std::vector<std::string>> specialOrders;
    for (int seed = 0; seed < 60; ++seed) {
        engine::Random random(seed);
        const RoadChunkData data(db, random);
        const std::vector<Data> road = data.GetRoadChunks(RankID::NONE);
        // The three special chunks need 330 m with their general chunks; filling then stops at 730 m.
        EXPECT_EQ(RoadChunkData::GetLength(road), 730) << seed;
        ASSERT_FALSE(road.empty());
        EXPECT_FALSE(IsGeneral(road.back())) << seed;
        std::vector<std::string> specials;
        int run = 0;
        for (const Data& d : road) {
            if (IsGeneral(d)) {
                ++run;
                continue;
            }
            EXPECT_GE(run, d.interval) << seed << " " << d.path;
            specials.push_back(d.path);
            run = 0;
        }
        EXPECT_EQ(specials.size(), 3u);
        specialOrders.insert(specials);
    }
    EXPECT_EQ(specialOrders.size(), 6u);  // the special chunks come in every order
}

// A shortage of general chunks does not remove a special one: S asks for 3 before it, gets none
// and still stays. The order is drawn, so the paths are sorted before comparing.
TEST(RoadChunkDataTest, SpecialChunksWithoutIntervalMayFollowEachOther) {
    const GameDB db = WithRoad({Row(RoadChunkID::GENERAL, "G", 0, 0, 0, 50), Row(RoadChunkID::PROP, "P", 1, 1, 0, 40),
                                Row(RoadChunkID::SLOPE, "S", 1, 1, 3, 60)});
    engine::Random random(2);
    const RoadChunkData data(db, random);
    std::vector<std::string> paths = Paths(data.GetRoadChunks(RankID::NONE));
    std::sort(paths.begin(), paths.end());
    // No general chunk exists, so the interval of S cannot be served either: the road is the two specials.
    EXPECT_EQ(paths, (std::vector<std::string>{"PROP/P", "SLOPE/S"}));
}

// The specials are cut to 2 + 3 chunks, 200 m in all. Nine general chunks bring the road to 650 m,
// still under 720, so filling uses them all and the limit shows. With a limit above 11, filling
// would stop at 750 m and leave some unused.
TEST(RoadChunkDataTest, AKindIsCutToItsMaximumOnTheRoad) {
    GameDB db = WithRoad({Row(RoadChunkID::GENERAL, "G", 20, 20, 0, 50), Row(RoadChunkID::BLOCK, "B", 5, 5, 1, 40),
                          Row(RoadChunkID::PROP, "P", 4, 4, 1, 40)});
    db.DBGameConsts.front().ROAD_BLOCK_MAX = 2;
    db.DBGameConsts.front().ROAD_PROP_MAX = 3;
    db.DBGameConsts.front().ROAD_GENERAL_MAX = 9;
    engine::Random random(4);
    const RoadChunkData data(db, random);
    std::map<std::string, int> counts;
    for (const Data& d : data.GetRoadChunks(RankID::NONE)) ++counts[d.path];
    EXPECT_EQ(counts, (std::map<std::string, int>{{"BLOCK/B", 2}, {"GENERAL/G", 9}, {"PROP/P", 3}}));
}

// Each row gives one copy, so the set of specials depends on the rank and not on the seed. C and D
// share a kind but open at different ranks, which shows that rows unlock one by one. The insert
// check also catches a chunk laid twice.
TEST(RoadChunkDataTest, TheRankDecidesWhichSpecialChunksTakePart) {
    const GameDB db =
        WithRoad({Row(RoadChunkID::GENERAL, "G", 20, 20, 0, 50), Row(RoadChunkID::PROP, "A", 1, 1, 1, 40, RankID::NONE),
                  Row(RoadChunkID::SLOPE, "B", 1, 1, 1, 40, RankID::BRONZEiii),
                  Row(RoadChunkID::MOBILITY, "C", 1, 1, 1, 40, RankID::GOLDi),
                  Row(RoadChunkID::MOBILITY, "D", 1, 1, 1, 40, RankID::LEGENDARYv)});
    const std::vector<std::pair<RankID, std::set<std::string>>> cases = {
        {RankID::NONE, {"PROP/A"}},
        {RankID::BRONZEii, {"PROP/A"}},
        {RankID::BRONZEiii, {"PROP/A", "SLOPE/B"}},
        {RankID::SILVERiii, {"PROP/A", "SLOPE/B"}},
        {RankID::GOLDi, {"PROP/A", "SLOPE/B", "MOBILITY/C"}},
        {RankID::LEGENDARYiv, {"PROP/A", "SLOPE/B", "MOBILITY/C"}},
        {RankID::LEGENDARYv, {"PROP/A", "SLOPE/B", "MOBILITY/C", "MOBILITY/D"}},
    };
    for (const auto& [rank, expected] : cases) {
        engine::Random random(static_cast<uint64_t>(rank) + 1);
        const RoadChunkData data(db, random);
        std::set<std::string> specials;
        for (const Data& d : data.GetRoadChunks(rank))
            if (!IsGeneral(d)) {
                EXPECT_TRUE(specials.insert(d.path).second) << d.path;
            }
        EXPECT_EQ(specials, expected) << engine::EnumToName(rank);
    }
}

TEST(RoadChunkDataTest, AKindWithoutRowsIsLeftOutInsteadOfFailingTheRoad) {
    GameDB db = RealDB();
    std::erase_if(db.DBRoadChunks, [](const DBRoadChunk& row) { return row.id == RoadChunkID::MOBILITY; });
    engine::Random random(6);
    const RoadChunkData data(db, random);
    EXPECT_TRUE(data.chunks.at(RoadChunkID::MOBILITY).empty());
    const std::vector<Data> road = data.GetRoadChunks(RankID::LEGENDARYv);
    EXPECT_GE(RoadChunkData::GetLength(road), RoadChunkData::ROAD_LENGTH);
    for (const Data& d : road) EXPECT_EQ(d.path.rfind("Mobility/", 0), std::string::npos) << d.path;
}

// Without rows there is nothing to lay, so filling has to stop at once instead of going on towards
// a length it cannot reach.
TEST(RoadChunkDataTest, AnEmptyTableGivesAnEmptyRoad) {
    engine::Random random(6);
    const RoadChunkData data(WithRoad({}), random);
    EXPECT_TRUE(data.GetRoadChunks(RankID::LEGENDARYv).empty());
}

// ---- the real table -------------------------------------------------------------------------------------

TEST(RoadChunkDataTest, TheSameSeedLaysTheSameRoad) {
    engine::Random first(77);
    engine::Random second(77);
    engine::Random other(78);
    const std::vector<std::string> a = Paths(RoadChunkData(RealDB(), first).GetRoadChunks(RankID::GOLDi));
    EXPECT_EQ(a, Paths(RoadChunkData(RealDB(), second).GetRoadChunks(RankID::GOLDi)));
    EXPECT_NE(a, Paths(RoadChunkData(RealDB(), other).GetRoadChunks(RankID::GOLDi)));

    // By default the service draws from the game's generator, which `--seed` seeds.
    const RoadChunkData global(RealDB());
    engine::Random::Global().Seed(9);
    const std::vector<std::string> b = Paths(global.GetRoadChunks(RankID::SILVERi));
    engine::Random::Global().Seed(9);
    EXPECT_EQ(Paths(global.GetRoadChunks(RankID::SILVERi)), b);
}

// These roads cannot be worked out by hand, so each one is checked against the rows its chunks
// came from. One generator runs through all races, which makes each race continue the sequence of
// the last.
TEST(RoadChunkDataTest, RoadsOfTheRealTableKeepEveryRuleAtEveryRank) {
    const std::map<std::string, DBRoadChunk> rows = RowsByPath(RealDB());
    engine::Random random(1234);
    const RoadChunkData data(RealDB(), random);
    for (const RankID rank : AllRanks()) {
        for (int race = 0; race < 40; ++race) {
            const std::vector<Data> road = data.GetRoadChunks(rank);
            const std::string where = std::string(engine::EnumToName(rank)) + " race " + std::to_string(race);
            ASSERT_FALSE(road.empty()) << where;
            std::map<RoadChunkID, int> perKind;
            int run = 0;
            // One flag for the whole road, since a short interval can be judged only after the
            // loop, when the general chunks are counted. If a row asks for 3 and gets 2, that
            // count must equal the general limit.
            bool intervalsServed = true;
            for (const Data& d : road) {
                ASSERT_TRUE(rows.count(d.path)) << where << ": " << d.path;
                const DBRoadChunk& row = rows.at(d.path);
                EXPECT_TRUE(RoadChunkData::IsUnlocked(row, rank)) << where << ": " << d.path;
                EXPECT_EQ(d.length, row.length);
                ++perKind[row.id];
                if (row.id == RoadChunkID::GENERAL) {
                    ++run;
                } else {
                    intervalsServed = intervalsServed && run >= row.interval;
                    run = 0;
                }
            }
            for (const auto& [id, count] : perKind) EXPECT_LE(count, data.GetMax(id)) << where;
            EXPECT_NE(rows.at(road.back().path).id, RoadChunkID::GENERAL) << where;  // every rank has a special
            // Intervals fall short only when every general chunk of the race is already on the road.
            if (!intervalsServed) {
                EXPECT_EQ(perKind[RoadChunkID::GENERAL], data.GetMax(RoadChunkID::GENERAL)) << where;
            }
            EXPECT_GE(RoadChunkData::GetLength(road), RoadChunkData::ROAD_LENGTH) << where;
        }
    }
}

// The shipped table lays roads of about 720 m at every rank, always with special chunks, and the higher
// ranks see more kinds of them.
TEST(RoadChunkDataTest, RoadsOfTheRealTableStayNear720MetresAtEveryRank) {
    const std::map<std::string, DBRoadChunk> rows = RowsByPath(RealDB());
    std::size_t previousKinds = 0;
    for (const RankID rank : AllRanks()) {
        // Collected over all 150 seeds, because a single road need not show each kind that is
        // open; comparing single roads would leave the growth between ranks to luck.
        std::set<RoadChunkID> kinds;
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            engine::Random random(seed);
            const RoadChunkData data(RealDB(), random);
            const std::vector<Data> road = data.GetRoadChunks(rank);
            const std::string where = std::string(engine::EnumToName(rank)) + " seed " + std::to_string(seed);
            const int length = RoadChunkData::GetLength(road);
            // Filling stops with the chunk that reaches 720 m, so a road can overshoot by nearly
            // the length of that chunk; the upper bound leaves 80 m for it.
            EXPECT_GE(length, 650) << where;
            EXPECT_LE(length, 800) << where;
            int specials = 0;
            for (const Data& d : road) {
                const RoadChunkID id = rows.at(d.path).id;
                if (id != RoadChunkID::GENERAL) {
                    ++specials;
                    kinds.insert(id);
                }
            }
            EXPECT_GE(specials, 1) << where;
        }
        EXPECT_GE(kinds.size(), previousKinds) << engine::EnumToName(rank);
        previousKinds = kinds.size();
    }
    // COUNT covers all kinds; one is taken off for GENERAL, which is never put into the set.
    EXPECT_EQ(previousKinds, static_cast<std::size_t>(RoadChunkID::COUNT) - 1);  // every special kind at the top
}

}  // namespace
}  // namespace cargame
