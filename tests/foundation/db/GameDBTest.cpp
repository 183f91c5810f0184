/*
 * Checks that the shipped game database loads whole, and that a damaged copy of it is refused with
 * an error naming the place. The content tests compare the loaded lists with the raw JSON or with
 * fixed counts. The broken cases each edit a freshly read copy in memory and pass it to
 * GameDB::FromJson, expecting a ContentError. The GameDBFiles tests write the JSON into a
 * temporary resource root instead, so they also go through Resources, GameDB::LoadAsset and
 * CheckGameDB. The last group pins the names and numbers of the enums that the rows refer to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/os/TempFolder.h"
#include "foundation/db/GameDB.h"
#include "foundation/db/GameDBCheck.h"
#include "foundation/db/RealGameData.h"

namespace cargame::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Passed to FromJson only as a label, as the content is already parsed by then. Errors start with
// it, and the GameDBFiles tests expect the same text from a load through the resources.
constexpr const char* kFile = "AssetsBundle/Data.json";

// ---- the real database ----------------------------------------------------------------------------------

TEST(GameDBContent, RealDatabaseLoadsWithEveryList) {
    const std::shared_ptr<GameDB> db = LoadRealGameDB();
    // Fatal on purpose: the checks below dereference db, so a null database has to end the test
    // here.
    ASSERT_NE(db, nullptr);
    // One text a string key.
    EXPECT_EQ(db->strTable.size(), static_cast<size_t>(kStrCount));
    EXPECT_EQ(db->StrTableOf(LanguageType::English).size(), static_cast<size_t>(kStrCount));
    EXPECT_EQ(db->StrTableOf(LanguageType::Chinese).size(), static_cast<size_t>(kStrCount));
    EXPECT_GE(db->DBGameConsts.size(), 1u);
    EXPECT_EQ(db->DBCurrencys.size(), 5u);
    EXPECT_EQ(db->DBChests.size(), 7u);
    EXPECT_EQ(db->DBCars.size(), 15u);
    // Tied to a constant of the same file, not to a fixed number: an OPEN_LEVEL of 30 would need
    // exactly 29 upgrade rows. Changing one without the other fails here.
    EXPECT_EQ(db->DBCarUpgrades.size(), static_cast<size_t>(db->DBGameConsts[0].OPEN_LEVEL - 1));
    EXPECT_EQ(db->DBCarAttributes.size(), 5u);
    EXPECT_EQ(db->DBRanks.size(), 27u);
    EXPECT_EQ(db->DBGameRewards.size(), 4u);
    EXPECT_EQ(db->DBLoadingGuides.size(), 3u);
    EXPECT_GE(db->DBShopItems.size(), 4u);
    EXPECT_GE(db->DBPlayerNames.size(), 40u);
    EXPECT_GE(db->DBLotteryList.size(), 2u);
    EXPECT_FALSE(db->DBMissions.empty());
    EXPECT_FALSE(db->DBMissionTypes.empty());
    EXPECT_EQ(db->DBSignRewards.size(), 7u);
    // Rows may share a chunk id, so the set counts distinct kinds and leaves the number of rows
    // free to change.
    std::set<RoadChunkID> kinds;
    for (const DBRoadChunk& c : db->DBRoadChunks) kinds.insert(c.id);
    EXPECT_EQ(kinds.size(), 8u);
}

TEST(GameDBContent, ListsKeepTheFileOrder) {
    const std::shared_ptr<GameDB> db = LoadRealGameDB();
    // Parsed separately from db, so the expected order comes from the file itself and not from the
    // code under test.
    const engine::Json file = ReadRealGameDataJson();
    // The garage order and the rank walk follow the file.
    ASSERT_EQ(db->DBCars.size(), file["DBCars"].size());
    // The sizes were asserted equal above, so i is a valid row in both lists. Ids are compared by
    // name because the file stores enums as text.
    for (size_t i = 0; i < db->DBCars.size(); ++i)
        EXPECT_EQ(engine::EnumToName(db->DBCars[i].id), file["DBCars"][i]["id"].get<std::string>()) << i;
    // Stricter than file order: a rank's row number must equal its enum value, so row 26 has to be
    // LEGENDARYv. Swapping two rank rows in the file breaks this even though both still load.
    for (size_t i = 0; i < db->DBRanks.size(); ++i) EXPECT_EQ(db->DBRanks[i].id, static_cast<RankID>(i));
    EXPECT_EQ(db->DBMissions.front().id, file["DBMissions"][0]["id"].get<int>());
}

// Goes through the reflected fields in both directions, so a field that is read but not written
// back, or written with another value, shows up as a difference from the parsed file.
TEST(GameDBContent, WritingBackGivesTheFileExactly) {
    // Every field of every row is reflected: nothing of the file is lost or invented.
    EXPECT_EQ(LoadRealGameDB()->ToJson(), ReadRealGameDataJson());
}

TEST(GameDBContent, LanguageSelectsTheStringTable) {
    const std::shared_ptr<GameDB> db = GameDB::FromJson(ReadRealGameDataJson(), kFile);
    // Reads strTable anew on each call, so the same key yields the new text after SelectLanguage.
    // The key's number is the index, and at() throws if the table is too short for it.
    const auto text = [&](STR key) { return db->strTable.at(static_cast<size_t>(key)); };
    EXPECT_EQ(db->language(), LanguageType::English);
    EXPECT_EQ(text(STR::CHEST_LEGENDAY), "Legend Chest");
    EXPECT_EQ(text(STR::NEXT_RANK), "{0} cups to the next rank");
    // Selecting a language changes what strTable holds, while StrTableOf still gives each
    // language's own table. The comparison below relies on that.
    db->SelectLanguage(LanguageType::Chinese);
    EXPECT_EQ(db->language(), LanguageType::Chinese);
    EXPECT_EQ(text(STR::CHEST_LEGENDAY), "传奇宝箱");
    EXPECT_EQ(db->strTable, db->StrTableOf(LanguageType::Chinese));
    // Switching back shows that selecting Chinese did not use up or overwrite the English table.
    db->SelectLanguage(LanguageType::English);
    EXPECT_EQ(text(STR::TOGGLE_PLAY), "Race");
}

// Texts are composite formats: {0} and {1} are the only placeholders, literal braces are doubled.
bool IsWellFormedFormat(const std::string& text, std::set<char>& placeholders) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            // A doubled brace is literal text, so both characters are skipped. In "{{0}}" the 0 is
            // then read as a plain character and the closing pair is skipped below, which leaves
            // no placeholder recorded.
            if (i + 1 < text.size() && text[i + 1] == '{') {
                ++i;
                continue;
            }
            // The length test comes first so that the two characters after the brace exist before
            // they are read. "{0" fails on length, "{2}" on the digit and "{01}" on the missing
            // closing brace.
            if (i + 2 >= text.size() || (text[i + 1] != '0' && text[i + 1] != '1') || text[i + 2] != '}') return false;
            placeholders.insert(text[i + 1]);
            // Steps onto the closing brace, and the loop's own increment moves past it. For "{0}
            // cups" i goes from 0 to 2 and continues at 3, so that brace is not mistaken for a
            // stray one.
            i += 2;
        } else if (text[i] == '}') {
            // The closing brace of a placeholder was already skipped, so one met here must be the
            // first half of a doubled pair.
            if (i + 1 >= text.size() || text[i + 1] != '}') return false;
            ++i;
        }
    }
    return true;
}

TEST(GameDBContent, TextsAreFilledAndTheirPlaceholdersMatchAcrossLanguages) {
    const std::shared_ptr<GameDB> db = LoadRealGameDB();
    const auto& en = db->StrTableOf(LanguageType::English);
    const auto& zh = db->StrTableOf(LanguageType::Chinese);
    // Starts at 1, so the text of key 0 is not examined. The upper bound fits both tables because
    // loading refuses a table whose length differs from kStrCount.
    for (int k = 1; k < kStrCount; ++k) {
        const std::string key(engine::EnumToName(static_cast<STR>(k)));
        EXPECT_FALSE(en[k].empty()) << key;
        EXPECT_FALSE(zh[k].empty()) << key;
        // Fresh sets for each key, since IsWellFormedFormat only adds to the set it is given.
        std::set<char> enArgs, zhArgs;
        EXPECT_TRUE(IsWellFormedFormat(en[k], enArgs)) << key << ": " << en[k];
        EXPECT_TRUE(IsWellFormedFormat(zh[k], zhArgs)) << key << ": " << zh[k];
        // Compares which placeholders occur, not their order or number. A translation may turn
        // "{0} of {1}" into "{1}: {0}", but may not drop one of them.
        EXPECT_EQ(enArgs, zhArgs) << key;
    }
    // The texts the game formats with a value.
    for (STR key : {STR::NEXT_RANK, STR::RANK_TITLE, STR::UNLOCKCAR, STR::DAILY_FINISH_DESC, STR::TOTAL_FIRST_DESC,
                    STR::TWENTY_LEVEL_CARS_COUNT_DESC}) {
        // Matching languages are not enough here: if both lost {0}, the sets above would still be
        // equal and the value would vanish from the text.
        EXPECT_THAT(en[static_cast<size_t>(key)], HasSubstr("{0}")) << engine::EnumToName(key);
    }
}

// ---- broken content -------------------------------------------------------------------------------------

struct BrokenCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    // Edits the whole parsed file in place, so a case can reach any list.
    std::function<void(engine::Json&)> breakIt;
    const char* message;  // the part of the error that names the list, row and field
};

// The string tables follow the keys, whose number grows: their cases name it from kStrCount.
const std::string kTableTooShort =
    "strTable.Chinese: " + std::to_string(kStrCount - 1) + " entries, expected " + std::to_string(kStrCount);
// Both strings have to stay defined above kBrokenCases, which keeps their c_str() pointers.
// Objects at namespace scope in one source file are initialized in order of definition, so moving
// them below would take pointers from strings not yet built.
const std::string kTableTooLong =
    "strTable.English: " + std::to_string(kStrCount + 1) + " entries, expected " + std::to_string(kStrCount);

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

// Returns a reference into the list, so a caller can edit the row or work out its position. The
// first match wins.
engine::Json& RowWhere(engine::Json& list, const char* field, const engine::Json& value) {
    for (engine::Json& row : list)
        if (row[field] == value) return row;
    // Reports shipped content that no longer has the row a case is built on. The edit runs outside
    // the test's try block, so this cannot pass for the expected rejection.
    throw std::runtime_error("fixture: no such row");
}

// Row numbers count from 0 and belong to the shipped file, so reordering or rebalancing its rows
// can require new expectations here. DuplicateCar, for instance, needs QIJI in row 5. In
// LotteryGap, ending row 3 at 56 leaves 57 and 58 uncovered, because the next slot starts at 59.
// LotteryOverlap moves the start of row 1 to 20, a roll that row 0 already covers.
const BrokenCase kBrokenCases[] = {
    {"BadEnumName", [](engine::Json& j) { j["DBCars"][3]["useRank"] = "GOLDX"; },
     "DBCars[3]: field 'useRank': unknown value 'GOLDX'"},
    {"EnumWrittenAsNumber", [](engine::Json& j) { j["DBChests"][1]["id"] = 2; },
     "DBChests[1]: field 'id': expected a value name"},
    {"UnknownField", [](engine::Json& j) { j["DBChests"][2]["price"] = 5; },
     "DBChests[2]: field 'price': unknown field of DBChest"},
    {"MissingField", [](engine::Json& j) { j["DBRanks"][4].erase("gemCount"); },
     "DBRanks[4]: missing field 'gemCount'"},
    {"WrongFieldType", [](engine::Json& j) { j["DBCars"][0]["powerMin"] = "fast"; },
     "DBCars[0]: field 'powerMin': expected a whole number"},
    {"DuplicateShopIndex", [](engine::Json& j) { j["DBShopItems"][5]["index"] = j["DBShopItems"][2]["index"]; },
     "DBShopItems[5]: field 'index': duplicate key 3 (first at row 2)"},
    {"DuplicateCar", [](engine::Json& j) { j["DBCars"][7]["id"] = "QIJI"; },
     "DBCars[7]: field 'id': duplicate key 'QIJI' (first at row 5)"},
    {"DuplicateUpgradeLevel", [](engine::Json& j) { j["DBCarUpgrades"][4]["level"] = 2; },
     "DBCarUpgrades[4]: field 'level': duplicate key 2 (first at row 1)"},
    {"DuplicateMission", [](engine::Json& j) { j["DBMissions"][3]["id"] = 1; },
     "DBMissions[3]: field 'id': duplicate key 1 (first at row 0)"},
    {"StringTableTooShort", [](engine::Json& j) { j["strTable"]["Chinese"].erase(kStrCount - 1); },
     kTableTooShort.c_str()},
    {"StringTableTooLong", [](engine::Json& j) { j["strTable"]["English"].push_back("extra"); }, kTableTooLong.c_str()},
    {"StringTableLanguageMissing", [](engine::Json& j) { j["strTable"].erase("English"); },
     "strTable: missing the English table"},
    {"StringTableNotText", [](engine::Json& j) { j["strTable"]["English"][68] = 7; },
     "strTable.English[68] (CHEST_LEGENDAY): expected a text"},
    {"MissingList", [](engine::Json& j) { j.erase("DBMissions"); }, "AssetsBundle/Data.json: DBMissions: missing list"},
    {"UnknownList", [](engine::Json& j) { j["DBCar"] = engine::Json::array(); }, "unknown list 'DBCar'"},
    {"LotteryGap", [](engine::Json& j) { j["DBLotteryList"][3]["weightMax"] = 56; },
     "DBLotteryList[3]: field 'weightMax': rolls 57 to 58 select no slot"},
    {"LotteryGapAtStart", [](engine::Json& j) { j["DBLotteryList"][0]["weightMin"] = 2; },
     "DBLotteryList[0]: field 'weightMin': roll 1 selects no slot"},
    {"LotteryGapAtEnd", [](engine::Json& j) { RowWhere(j["DBLotteryList"], "weightMax", 99)["weightMax"] = 98; },
     "field 'weightMax': roll 99 selects no slot"},
    {"LotteryOverlap", [](engine::Json& j) { j["DBLotteryList"][1]["weightMin"] = 20; },
     "DBLotteryList[1]: field 'weightMin': roll 20 is already taken by row 0"},
    {"LotteryRollOutOfRange", [](engine::Json& j) { j["DBLotteryList"][0]["weightMin"] = 0; },
     "DBLotteryList[0]: field 'weightMin': 0 is outside the roll 1 to 99"},
    {"RankMissing", [](engine::Json& j) { j["DBRanks"].erase(26); }, "DBRanks: 26 rows, expected 27"},
    {"RankThresholdFalls", [](engine::Json& j) { j["DBRanks"][10]["cupCount"] = 10; },
     "DBRanks[10]: field 'cupCount': 10 is below the previous rank's"},
    {"SignInDayMissing", [](engine::Json& j) { j["DBSignRewards"].erase(6); }, "DBSignRewards: 6 rows, expected 7"},
    {"ExtraRaceReward", [](engine::Json& j) { j["DBGameRewards"].push_back(j["DBGameRewards"][3]); },
     "DBGameRewards: 5 rows, expected 4"},
    {"CarMissing", [](engine::Json& j) { j["DBCars"].erase(14); }, "DBCars: 14 rows, expected 15"},
    {"BadRewardItem", [](engine::Json& j) { j["DBChestRewards"][0]["itemID"] = "DIAMOND"; },
     "DBChestRewards[0]: field 'itemID': 'DIAMOND' is not a CurrencyID value name"},
    {"BadShopItem", [](engine::Json& j) { j["DBShopItems"][0]["itemID"] = "NONE"; },
     "DBShopItems[0]: field 'itemID': 'NONE' is not a ChestID value name"},
    {"BadSignInItem", [](engine::Json& j) { j["DBSignRewards"][2]["itemID"] = "Count"; },
     "DBSignRewards[2]: field 'itemID': 'Count' is not a CarID value name"},
    {"MissionTypeWithoutRow",
     [](engine::Json& j) {
         // Held by reference, because a copy would leave the real list untouched.
         auto& types = j["DBMissionTypes"];
         // The address difference gives the row's index, which works because a JSON array stores
         // its elements contiguously. The index is then turned into the iterator that erase takes.
         types.erase(types.begin() + (&RowWhere(types, "id", "Daily_Cup") - &types[0]));
     },
     "field 'type': 'Daily_Cup' has no row in DBMissionTypes"},
    {"MissionDependsOnNothing", [](engine::Json& j) { j["DBMissions"][1]["dependOn"] = 999; },
     "DBMissions[1]: field 'dependOn': no mission 999"},
    {"MissionDependencyCycle", [](engine::Json& j) { j["DBMissions"][0]["dependOn"] = 2; },
     "DBMissions[0]: field 'dependOn': the chain of dependencies comes back to mission"},
    {"RoadChunkKindMissing",
     [](engine::Json& j) {
         // Erasing one row would not do if others share the id, so the list is rebuilt without the
         // kind. It is assigned back only after the loop, which is still walking the old list.
         engine::Json kept = engine::Json::array();
         for (const auto& row : j["DBRoadChunks"])
             if (row["id"] != "MOBILITY") kept.push_back(row);
         j["DBRoadChunks"] = kept;
     },
     "DBRoadChunks: no row with id 'MOBILITY'"},
    {"ChestWithoutRewards",
     [](engine::Json& j) {
         // Filters out each RAINBOW reward but leaves DBChests alone, so the chest still exists
         // and has nothing to give.
         engine::Json kept = engine::Json::array();
         for (const auto& row : j["DBChestRewards"])
             if (row["id"] != "RAINBOW") kept.push_back(row);
         j["DBChestRewards"] = kept;
     },
     "DBChestRewards: no row with id 'RAINBOW'"},
    {"ZeroLevelDivisor", [](engine::Json& j) { j["DBGameConsts"][0]["LEVEL_MAX"] = 0; },
     "DBGameConsts[0]: field 'LEVEL_MAX': 0 is below 1"},
    {"ZeroLotteryCycle", [](engine::Json& j) { j["DBGameConsts"][0]["WORLD_CUP_COUNT"] = 0; },
     "DBGameConsts[0]: field 'WORLD_CUP_COUNT': 0 is below 1"},
    {"NoConstants", [](engine::Json& j) { j["DBGameConsts"] = engine::Json::array(); }, "DBGameConsts: no rows"},
    {"RowNotAnObject", [](engine::Json& j) { j["DBPlayerNames"][2] = "Bob"; },
     "DBPlayerNames[2]: expected an object with the fields of DBPlayerName"},
};

class BrokenGameDB : public ::testing::TestWithParam<BrokenCase> {};

// A case passes only if a ContentError is thrown with both the file prefix and the expected
// detail. Quiet acceptance reaches FAIL, and an exception of another type escapes the catch and
// fails the test as well.
TEST_P(BrokenGameDB, IsRejectedNamingFileListRowAndField) {
    // Read again for each case, so one case's damage cannot leak into the next.
    engine::Json content = ReadRealGameDataJson();
    GetParam().breakIt(content);
    try {
        GameDB::FromJson(content, kFile);
        FAIL() << "accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(e.what(), StartsWith(std::string(kFile) + ": "));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

// Uses the case name as the suffix instead of an index, so inserting a case does not rename the
// ones after it.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenGameDB, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// ---- loading through the resources, and the asset check ---------------------------------------------------

class GameDBFiles : public ::testing::Test {
protected:
    // The resource root is shared by the whole process, so the old value is kept before it is
    // pointed at this test's folder.
    void SetUp() override {
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(folder.path());
    }
    // GoogleTest runs this even after a fatal assertion in the test body, and before the fixture's
    // members are destroyed. The root therefore stops naming the temporary folder while that
    // folder object still exists.
    void TearDown() override { engine::Resources::SetRoot(savedRoot_); }

    void WriteData(const engine::Json& content) {
        // An output stream does not create directories, so the folder has to exist first. The call
        // does no harm if it already does.
        std::filesystem::create_directories(folder / "AssetsBundle");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test loads it.
        std::ofstream(folder / "AssetsBundle/Data.json") << content.dump(2);
    }

    engine::testing::TempFolder folder;

private:
    std::filesystem::path savedRoot_;
};

TEST_F(GameDBFiles, LoadsThroughTheResourcesAsItsOwnAssetType) {
    WriteData(ReadRealGameDataJson());
    // Resource paths carry no extension: "AssetsBundle/Data" finds the Data.json written above.
    const std::shared_ptr<GameDB> db = engine::Resources::Load<GameDB>("AssetsBundle/Data");
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->resourcePath(), "AssetsBundle/Data");
    EXPECT_EQ(db->DBCars.size(), 15u);
    // Loaded once and shared.
    EXPECT_EQ(GameDB::LoadAsset(), db);
}

// Nothing is written into the folder. An absent file gives null, unlike a damaged one, which
// throws.
TEST_F(GameDBFiles, MissingFileIsNoDatabase) {
    EXPECT_EQ(GameDB::LoadAsset(), nullptr);
}

TEST_F(GameDBFiles, BrokenFileErrorNamesTheResourceFile) {
    engine::Json content = ReadRealGameDataJson();
    content["DBCars"][3]["useRank"] = "GOLDX";
    WriteData(content);
    try {
        GameDB::LoadAsset();
        FAIL() << "accepted";
    } catch (const engine::ContentError& e) {
        // The message names the file with its extension, although the load asked for the bare
        // resource path.
        EXPECT_THAT(e.what(), StartsWith("AssetsBundle/Data.json: DBCars[3]: field 'useRank'"));
    }
}

TEST_F(GameDBFiles, InvalidJsonIsAContentError) {
    std::filesystem::create_directories(folder / "AssetsBundle");
    // Cut off inside the array, so parsing itself fails before any list is looked at. The parser's
    // failure must still arrive as a ContentError.
    std::ofstream(folder / "AssetsBundle/Data.json") << "{\"DBCars\": [";
    EXPECT_THROW(GameDB::LoadAsset(), engine::ContentError);
}

TEST_F(GameDBFiles, AssetCheckReportsTheBrokenRule) {
    engine::Json content = ReadRealGameDataJson();
    content["DBShopItems"][5]["index"] = content["DBShopItems"][2]["index"];
    WriteData(content);
    std::ostringstream report;
    // The check turns the exception into a line of the report and a result of 1, so a caller needs
    // no handler of its own.
    EXPECT_EQ(CheckGameDB(report), 1);
    EXPECT_THAT(report.str(), HasSubstr("error: AssetsBundle/Data.json: DBShopItems[5]: field 'index': duplicate key"));
}

TEST_F(GameDBFiles, AssetCheckPassesGoodContentAndFlagsAMissingFile) {
    std::ostringstream missing;
    // LoadAsset answers a missing file with null, but the asset check counts it as an error.
    EXPECT_EQ(CheckGameDB(missing), 1);
    EXPECT_THAT(missing.str(), HasSubstr("error: AssetsBundle/Data.json: missing"));

    WriteData(ReadRealGameDataJson());
    std::ostringstream good;
    // The earlier miss must not be remembered: the same root now has the file and the check has to
    // find it.
    EXPECT_EQ(CheckGameDB(good), 0) << good.str();
    EXPECT_THAT(good.str(), Not(HasSubstr("error")));
}

// ---- enumerations -----------------------------------------------------------------------------------------

template <class E>
void ExpectNameTableRoundTrips() {
    // Duplicates are caught through insert, whose second member is false when the element was
    // already there. A repeated value would make the way back from number to name ambiguous.
    std::set<std::string_view> names;
    std::set<int> values;
    for (const auto& [value, name] : engine::EnumNames<E>::entries) {
        EXPECT_TRUE(names.insert(name).second) << "name twice: " << name;
        EXPECT_TRUE(values.insert(static_cast<int>(value)).second) << "value twice: " << name;
        EXPECT_EQ(engine::EnumFromName<E>(name), value) << name;
        EXPECT_EQ(engine::EnumToName(value), name);
    }
    // An unknown name gives an empty optional rather than a default value, which lets callers tell
    // it from a real one.
    EXPECT_EQ(engine::EnumFromName<E>("no such value"), std::nullopt);
}

// The list is kept by hand: the table of a new enum is covered only once a line is added here.
TEST(GameEnums, EveryNameTableRoundTrips) {
    ExpectNameTableRoundTrips<CarAttributeID>();
    ExpectNameTableRoundTrips<CarID>();
    ExpectNameTableRoundTrips<ChestID>();
    ExpectNameTableRoundTrips<CurrencyID>();
    ExpectNameTableRoundTrips<ItemQualityID>();
    ExpectNameTableRoundTrips<ItemType>();
    ExpectNameTableRoundTrips<LoadingGuideID>();
    ExpectNameTableRoundTrips<MissionGroup>();
    ExpectNameTableRoundTrips<MissionTypeID>();
    ExpectNameTableRoundTrips<RankID>();
    ExpectNameTableRoundTrips<RoadChunkID>();
    ExpectNameTableRoundTrips<SceneID>();
    ExpectNameTableRoundTrips<ShopID>();
    ExpectNameTableRoundTrips<StatisticsID>();
    ExpectNameTableRoundTrips<LanguageType>();
    ExpectNameTableRoundTrips<NetType>();
    ExpectNameTableRoundTrips<STR>();
}

TEST(GameEnums, ValuesAreTheStoredNumbers) {
    // These numbers are written into the save files and sent to the server.
    EXPECT_EQ(static_cast<int>(CarID::RAP), 12);
    // Count matches the 15 rows expected of DBCars and is no car itself, which is why
    // IsValidItemID refuses it below.
    EXPECT_EQ(static_cast<int>(CarID::Count), 15);
    EXPECT_EQ(static_cast<int>(ChestID::RAINBOW), 7);
    EXPECT_EQ(static_cast<int>(CurrencyID::CUP), 4);
    EXPECT_EQ(static_cast<int>(MissionTypeID::None), -1);
    EXPECT_EQ(static_cast<int>(MissionTypeID::Daily_Chest), 4);
    EXPECT_EQ(static_cast<int>(MissionTypeID::Total_Finish), 6);
    EXPECT_EQ(static_cast<int>(MissionTypeID::Total_Cars), 13);
    EXPECT_EQ(static_cast<int>(MissionTypeID::Twenty_LevelCarsCount), 18);
    EXPECT_EQ(static_cast<int>(RankID::LEGENDARYv), 26);
    EXPECT_EQ(static_cast<int>(StatisticsID::None), -1);
    EXPECT_EQ(static_cast<int>(StatisticsID::DailyRacingCount), 17);
    EXPECT_EQ(static_cast<int>(LanguageType::Chinese), 0);
    EXPECT_EQ(static_cast<int>(NetType::Offline), 1);
}

TEST(GameEnums, StringKeysAreTheirTablePositions) {
    const auto& entries = engine::EnumNames<STR>::entries;
    ASSERT_EQ(entries.size(), static_cast<size_t>(kStrCount));
    // Each entry's value equals its position, so the keys run from 0 without gaps and can index
    // strTable directly.
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(static_cast<size_t>(entries[i].first), i);
    // The StringTableNotText case relies on this number: it damages entry 68 and expects
    // CHEST_LEGENDAY in the message.
    EXPECT_EQ(static_cast<int>(STR::CHEST_LEGENDAY), 68);
    EXPECT_EQ(static_cast<int>(STR::Car15), 23);
    EXPECT_EQ(static_cast<int>(STR::QUICKOPEN), 101);
    EXPECT_EQ(static_cast<int>(STR::INFINITEENERGY), 123);
    EXPECT_EQ(static_cast<int>(STR::TWENTY_LEVEL_CARS_COUNT_DESC), 163);
    EXPECT_EQ(static_cast<int>(STR::PROGRESS), 179);
}

// The same text can be right for one type and wrong for another: GOLD names a chest but no car.
// Case matters too, so "gem" is not GEM.
TEST(GameEnums, ItemIdsNameTheEnumTheirTypeSelects) {
    EXPECT_TRUE(IsValidItemID(ItemType::CarFragment, "RAP"));
    EXPECT_TRUE(IsValidItemID(ItemType::Car, "XIEYANG"));
    EXPECT_FALSE(IsValidItemID(ItemType::Car, "GOLD"));
    EXPECT_FALSE(IsValidItemID(ItemType::Car, "Count"));
    EXPECT_TRUE(IsValidItemID(ItemType::Currency, "GEM"));
    EXPECT_FALSE(IsValidItemID(ItemType::Currency, "gem"));
    EXPECT_TRUE(IsValidItemID(ItemType::Chest, "GOLD"));
    EXPECT_FALSE(IsValidItemID(ItemType::Chest, "NONE"));
    EXPECT_TRUE(IsValidItemID(ItemType::Prop, ""));
}

}  // namespace
}  // namespace cargame::testing
