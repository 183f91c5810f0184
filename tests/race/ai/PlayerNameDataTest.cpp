/*
 * Checks how PlayerNameData takes its name rows from the game database, joins a row into one name
 * and picks rows at random. Some tests read the real table; others write a tiny table into `dbs`,
 * so that the expected name can be known exactly. Randomness comes from the generator handed to
 * the constructor, or from the global one when none is given, and fixed seeds make the runs
 * repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "foundation/db/GameDB.h"
#include "foundation/db/RealGameData.h"
#include "race/ai/PlayerNameData.h"

namespace cargame {
namespace {

// The function-local static loads the database on the first call and keeps it until the process
// ends, so the tests share one load. It is handed out as const: a test that needs other rows
// changes the `dbs` of its own PlayerNameData.
const GameDB& RealDB() {
    static const std::shared_ptr<GameDB> db = testing::LoadRealGameDB();
    return *db;
}

std::vector<std::string> Draw(const PlayerNameData& names, int count) {
    std::vector<std::string> drawn;
    for (int i = 0; i < count; ++i) drawn.push_back(names.GetRandomName());
    return drawn;
}

TEST(PlayerNameDataTest, TakesEveryNameRowOfTheDatabase) {
    engine::Random random(1);
    const PlayerNameData names(RealDB(), random);
    // Without this floor an empty database would pass: both sizes would be 0 and the loop would
    // compare nothing.
    ASSERT_GE(names.dbs.size(), 40u);
    ASSERT_EQ(names.dbs.size(), RealDB().DBPlayerNames.size());
    for (size_t i = 0; i < names.dbs.size(); ++i) {
        EXPECT_EQ(names.dbs[i].adj, RealDB().DBPlayerNames[i].adj);
        EXPECT_EQ(names.dbs[i].firstName, RealDB().DBPlayerNames[i].firstName);
    }
}

TEST(PlayerNameDataTest, TheTableGivesDistinctNames) {
    // Rivals of one race are drawn independently; distinct rows keep look-alike plates rare.
    std::set<std::string> joined;
    for (const DBPlayerName& row : RealDB().DBPlayerNames) {
        EXPECT_FALSE(row.adj.empty() && row.lastName.empty() && row.firstName.empty());
        // insert().second is false when the joined text is already in the set, so rows with
        // different fields still clash if they read the same, as "Swift" + "Kato" and "SwiftKato"
        // + "" would.
        EXPECT_TRUE(joined.insert(row.adj + row.lastName + row.firstName).second) << row.adj << row.lastName;
    }
}

TEST(PlayerNameDataTest, JoinsAdjectiveLastAndFirstNameWithoutSeparators) {
    engine::Random random(7);
    PlayerNameData names(RealDB(), random);
    // With a single row the draw is certain whatever the seed.
    names.dbs = {DBPlayerName{"Swift", "Kato", "Ren"}};
    EXPECT_EQ(names.GetRandomName(), "SwiftKatoRen");
    names.dbs = {DBPlayerName{"", "Novak", ""}};
    EXPECT_EQ(names.GetRandomName(), "Novak");
}

// Three rivals of one race, drawn again and again from a table of four names: never the same name twice in a
// race, every name in turn; with every name taken, any of them.
TEST(PlayerNameDataTest, ANameOtherThanTheTakenOnesIsNeverATakenOne) {
    engine::Random random(3);
    PlayerNameData names(RealDB(), random);
    names.dbs = {DBPlayerName{"A", "", ""}, DBPlayerName{"B", "", ""}, DBPlayerName{"C", "", ""},
                 DBPlayerName{"D", "", ""}};
    std::set<std::string> seen;
    for (int race = 0; race < 200; ++race) {
        // Starts empty for each race, so a name may return in a later race but not within one. The
        // third rival still has two free names out of four.
        std::vector<std::string> taken;
        for (int rival = 0; rival < 3; ++rival) {
            const std::string name = names.GetRandomNameOtherThan(taken);
            ASSERT_EQ(std::count(taken.begin(), taken.end(), name), 0) << name;
            taken.push_back(name);
            seen.insert(name);
        }
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(names.GetRandomNameOtherThan({"B", "C", "D"}), "A");
    // With no free name left the call must still return, and with a name from the table.
    const std::string any = names.GetRandomNameOtherThan({"A", "B", "C", "D"});
    EXPECT_TRUE(any == "A" || any == "B" || any == "C" || any == "D") << any;
}

TEST(PlayerNameDataTest, AnEmptyTableGivesAnEmptyNameInsteadOfReadingPastIt) {
    engine::Random random(7);
    PlayerNameData names(RealDB(), random);
    names.dbs.clear();
    EXPECT_EQ(names.GetRandomName(), "");
}

TEST(PlayerNameDataTest, TheSameSeedDrawsTheSameNames) {
    engine::Random first(2024);
    engine::Random second(2024);
    engine::Random other(99);
    // Two generators with one seed are needed: a shared one would carry on its sequence in the
    // second run instead of repeating it.
    const std::vector<std::string> a = Draw(PlayerNameData(RealDB(), first), 30);
    const std::vector<std::string> b = Draw(PlayerNameData(RealDB(), second), 30);
    const std::vector<std::string> c = Draw(PlayerNameData(RealDB(), other), 30);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(PlayerNameDataTest, DrawsFromTheGamesGeneratorByDefault) {
    const PlayerNameData names(RealDB());
    // Seeding after the construction still decides the names, because they are drawn from the
    // global generator at the time of the call.
    engine::Random::Global().Seed(5);
    const std::vector<std::string> a = Draw(names, 10);
    engine::Random::Global().Seed(5);
    EXPECT_EQ(Draw(names, 10), a);
}

TEST(PlayerNameDataTest, EveryRowIsDrawnAndNothingElse) {
    engine::Random random(3);
    const PlayerNameData names(RealDB(), random);
    std::map<std::string, int> counts;
    // Entering the rows with 0 first lets a row that is not drawn at all fail the lower bound
    // below, instead of being absent from the map.
    for (const DBPlayerName& row : names.dbs) counts[row.adj + row.lastName + row.firstName] = 0;
    const size_t rows = names.dbs.size();
    const int draws = static_cast<int>(rows) * 200;
    for (const std::string& name : Draw(names, draws)) {
        ASSERT_TRUE(counts.count(name)) << name;
        ++counts[name];
    }
    // Uniform: about 200 each; a row drawn far less or more often would show a biased index.
    for (const auto& [name, count] : counts) {
        // The spread of a fair count around 200 is about 14, the root of 200, so bounds 80 away
        // leave ample room for chance.
        EXPECT_GT(count, 120) << name;
        EXPECT_LT(count, 280) << name;
    }
}

}  // namespace
}  // namespace cargame
