// The rules a loaded database must keep across its rows: unique keys, the counts the game indexes by, valid
// references between lists. Each broken rule names the file, the list, the row and the field.

#include <algorithm>
#include <map>
#include <set>
#include <type_traits>

#include "foundation/db/GameDB.h"

namespace cargame {

namespace {

// Formats a value for an error message: an enum as its quoted name, or its number when it has no
// name, and other types through std::to_string. The choice is made at compile time because neither
// branch has to compile for the other's types.
template <class T>
std::string Text(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        const std::string_view name = engine::EnumToName(value);
        if (name.empty()) return std::to_string(static_cast<long long>(value));
        return "'" + std::string(name) + "'";
    } else {
        return std::to_string(value);
    }
}

// The reusable checks behind GameDB::Validate. A check returns quietly when its rule holds and
// throws ContentError otherwise, so code after a check may rely on the rule.
class Rules {
public:
    explicit Rules(const std::string& file) : file_(file) {}

    // The row is the zero-based list index, so the fourth car is reported as "DBCars[3]". Being
    // noreturn, it lets callers carry on without an else branch.
    [[noreturn]] void FailRow(const char* list, size_t row, const char* field, const std::string& message) const {
        throw engine::ContentError(file_ + ": " + list + "[" + std::to_string(row) + "]: field '" + field +
                                   "': " + message);
    }
    [[noreturn]] void FailList(const char* list, const std::string& message) const {
        throw engine::ContentError(file_ + ": " + list + ": " + message);
    }

    // Maps each key to the row where it first appeared. With keys 1, 2, 1 the failure is reported
    // at row 2, naming row 0 as the first. The key type needs operator<.
    template <class Row, class K>
    void UniqueKey(const std::vector<Row>& rows, K Row::*key, const char* list, const char* field) const {
        std::map<K, size_t> seen;
        for (size_t i = 0; i < rows.size(); ++i) {
            // emplace leaves an existing entry alone, so on a duplicate `it` still points at the
            // first row with that key.
            const auto [it, inserted] = seen.emplace(rows[i].*key, i);
            if (!inserted)
                FailRow(list, i, field,
                        "duplicate key " + Text(rows[i].*key) + " (first at row " + std::to_string(it->second) + ")");
        }
    }

    // The reason is added in brackets, as in "14 rows, expected 15 (one row per car)".
    void RowCount(size_t count, size_t expected, const char* list, const std::string& why) const {
        if (count != expected)
            FailList(list, std::to_string(count) + " rows, expected " + std::to_string(expected) + " (" + why + ")");
    }

    // Rejects an enumerator that exists only as a count or a marker. The enum type is deduced from
    // both the field and the banned value, so mixing two enums does not compile.
    template <class Row, class E>
    void NotValue(const std::vector<Row>& rows, E Row::*field, E banned, const char* list, const char* name,
                  const std::string& why) const {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].*field == banned) FailRow(list, i, name, Text(banned) + " is not allowed here (" + why + ")");
    }

    // Every value in [first, last] appears as `field` of some row.
    template <class Row, class E>
    void EveryValue(const std::vector<Row>& rows, E Row::*field, E first, E last, const char* list,
                    const char* name) const {
        // Steps through the underlying integers with both ends included, so the enumerators from
        // first to last must be consecutive: a hole would demand a row for a value that has no
        // name. Repeated values and values outside the range pass; other rules deal with those.
        for (int v = static_cast<int>(first); v <= static_cast<int>(last); ++v) {
            const E value = static_cast<E>(v);
            if (std::none_of(rows.begin(), rows.end(), [&](const Row& r) { return r.*field == value; }))
                FailList(list, "no row with " + std::string(name) + " " + Text(value));
        }
    }

    // The minimum itself is accepted: with a minimum of 1, 1 passes and 0 fails.
    void AtLeast(int value, int minimum, const char* list, size_t row, const char* field) const {
        if (value < minimum) FailRow(list, row, field, std::to_string(value) + " is below " + std::to_string(minimum));
    }

    // The item type decides which enum the text must name, so the same itemID can be valid for one
    // type and wrong for another. Types other than Currency and Chest are described as CarID in
    // the message.
    void ItemID(ItemType type, const std::string& itemID, const char* list, size_t row, const char* field) const {
        if (IsValidItemID(type, itemID)) return;
        const char* kind = type == ItemType::Currency ? "CurrencyID" : type == ItemType::Chest ? "ChestID" : "CarID";
        FailRow(list, row, field,
                "'" + itemID + "' is not a " + kind + " value name (the item type is " + Text(type) + ")");
    }

private:
    // Held by reference, so the string passed to the constructor must outlive this object.
    // Validate meets this by keeping its Rules local.
    const std::string& file_;
};

}  // namespace

// Checks the lists one after another and throws at the first broken rule; returning normally means
// that all of them hold. Order matters within a section, because later steps index lists and
// arrays with values that earlier steps have already bounded.
void GameDB::Validate(const std::string& fileName) const {
    const Rules rules(fileName);

    // Constants: the first row is the one used; its divisors must not be zero.
    if (DBGameConsts.empty()) rules.FailList("DBGameConsts", "no rows (the first row holds the game's constants)");
    {
        // front() needs at least one row, which the check above has ensured by throwing on an
        // empty list.
        const DBGameConst& c = DBGameConsts.front();
        const char* list = "DBGameConsts";
        rules.AtLeast(c.INITIAL_COIN, 0, list, 0, "INITIAL_COIN");
        rules.AtLeast(c.INITIAL_GEM, 0, list, 0, "INITIAL_GEM");
        rules.AtLeast(c.INITIAL_POWER, 0, list, 0, "INITIAL_POWER");
        // From here the minimum is 1 rather than 0, while the starting amounts above may be zero.
        rules.AtLeast(c.POWER_MAX, 1, list, 0, "POWER_MAX");
        rules.AtLeast(c.LEVEL_MAX, 1, list, 0, "LEVEL_MAX");
        rules.AtLeast(c.OPEN_LEVEL, 1, list, 0, "OPEN_LEVEL");
        rules.AtLeast(c.WATCH_VIDEO_MINUS_MINUTES, 1, list, 0, "WATCH_VIDEO_MINUS_MINUTES");
        rules.AtLeast(c.WORLD_CUP_COUNT, 1, list, 0, "WORLD_CUP_COUNT");
        // Pairs each limit with its field name so that a failure names the right column. Zero is
        // accepted.
        const std::pair<const char*, int> roadMax[] = {
            {"ROAD_GENERAL_MAX", c.ROAD_GENERAL_MAX},     {"ROAD_PROP_MAX", c.ROAD_PROP_MAX},
            {"ROAD_SLOPE_MAX", c.ROAD_SLOPE_MAX},         {"ROAD_COMBINE_MAX", c.ROAD_COMBINE_MAX},
            {"ROAD_ONDULE_MAX", c.ROAD_ONDULE_MAX},       {"ROAD_BLOCK_MAX", c.ROAD_BLOCK_MAX},
            {"ROAD_BARRICADE_MAX", c.ROAD_BARRICADE_MAX}, {"ROAD_MOBILITY_MAX", c.ROAD_MOBILITY_MAX}};
        for (const auto& [name, value] : roadMax) rules.AtLeast(value, 0, list, 0, name);
    }

    // Currencies: one row each, since every price and reward shows its currency's icon.
    rules.UniqueKey(DBCurrencys, &DBCurrency::id, "DBCurrencys", "id");
    rules.EveryValue(DBCurrencys, &DBCurrency::id, CurrencyID::COIN, CurrencyID::CUP, "DBCurrencys", "id");

    // Chests: every kind but the empty slot, each with a reward table.
    rules.UniqueKey(DBChests, &DBChest::id, "DBChests", "id");
    rules.NotValue(DBChests, &DBChest::id, ChestID::NONE, "DBChests", "id", "NONE marks an empty slot");
    rules.EveryValue(DBChests, &DBChest::id, ChestID::FREE, ChestID::RAINBOW, "DBChests", "id");
    for (size_t i = 0; i < DBChests.size(); ++i) {
        rules.AtLeast(DBChests[i].time, 0, "DBChests", i, "time");
        rules.AtLeast(DBChests[i].upgradePrice, 0, "DBChests", i, "upgradePrice");
    }
    // There is no unique key here, since a chest's reward table consists of several rows with the
    // same id. The EveryValue check below then gives each chest kind at least one row.
    rules.NotValue(DBChestRewards, &DBChestReward::id, ChestID::NONE, "DBChestRewards", "id",
                   "NONE marks an empty slot");
    rules.EveryValue(DBChestRewards, &DBChestReward::id, ChestID::FREE, ChestID::RAINBOW, "DBChestRewards", "id");
    for (size_t i = 0; i < DBChestRewards.size(); ++i) {
        const DBChestReward& r = DBChestRewards[i];
        // Both ends are allowed: 0 and 100 pass, -1 and 101 fail.
        if (r.rate < 0 || r.rate > 100)
            rules.FailRow("DBChestRewards", i, "rate", std::to_string(r.rate) + " is not a percentage (0 to 100)");
        rules.ItemID(r.type, r.itemID, "DBChestRewards", i, "itemID");
        rules.AtLeast(r.count, 0, "DBChestRewards", i, "count");
        rules.AtLeast(r.fluctuation, 0, "DBChestRewards", i, "fluctuation");
    }

    // Cars: exactly the fifteen, each once; the list index is the garage index.
    rules.UniqueKey(DBCars, &DBCar::id, "DBCars", "id");
    rules.NotValue(DBCars, &DBCar::id, CarID::Count, "DBCars", "id", "Count is the number of cars");
    // Together with the two checks above this leaves no car out: with no repeats, no Count and
    // exactly Count rows, each car has to appear once. That is why no EveryValue check follows.
    rules.RowCount(DBCars.size(), static_cast<size_t>(CarID::Count), "DBCars", "one row per car");
    rules.NotValue(DBCars, &DBCar::useRank, RankID::Count, "DBCars", "useRank", "Count is not a rank");

    rules.UniqueKey(DBCarUpgrades, &DBCarUpgrade::level, "DBCarUpgrades", "level");
    for (size_t i = 0; i < DBCarUpgrades.size(); ++i) {
        const DBCarUpgrade& u = DBCarUpgrades[i];
        // A car at stored level 0 uses the row with level 1, so no lower level is meaningful.
        rules.AtLeast(u.level, 1, "DBCarUpgrades", i, "level");
        // Real money is never held, so an upgrade priced in it could never be paid.
        if (u.currencyID == CurrencyID::MONEY)
            rules.FailRow("DBCarUpgrades", i, "currencyID", "'MONEY' is never held and cannot pay an upgrade");
        rules.AtLeast(u.currencyCount, 0, "DBCarUpgrades", i, "currencyCount");
        rules.AtLeast(u.fragment, 0, "DBCarUpgrades", i, "fragment");
    }

    rules.NotValue(DBCarAttributes, &DBCarAttribute::id, CarAttributeID::COUNT, "DBCarAttributes", "id",
                   "COUNT is the number of attributes");
    rules.EveryValue(DBCarAttributes, &DBCarAttribute::id, CarAttributeID::POWER, CarAttributeID::HANDLING,
                     "DBCarAttributes", "id");
    for (size_t i = 0; i < DBCarAttributes.size(); ++i)
        rules.AtLeast(DBCarAttributes[i].max, 1, "DBCarAttributes", i, "max");

    // Ranks: NONE and the 26 ranks, in rank order with thresholds that never fall, so that walking the list by
    // cups and stepping to the next rank by id agree.
    rules.UniqueKey(DBRanks, &DBRank::id, "DBRanks", "id");
    // Runs before the loop, so a missing or extra rank is reported as a wrong row count and not as
    // an id out of order.
    rules.RowCount(DBRanks.size(), kRankRows, "DBRanks", "NONE and the 26 ranks");
    for (size_t i = 0; i < DBRanks.size(); ++i) {
        const DBRank& r = DBRanks[i];
        // Ties each id to its list index, so a rank's numeric value can also be used to find its
        // row. Ids 0, 2, 1 fail at row 1, where 1 is expected.
        if (r.id != static_cast<RankID>(i))
            rules.FailRow("DBRanks", i, "id",
                          Text(r.id) + " out of order (expected " + Text(static_cast<RankID>(i)) + ")");
        // The first row has no predecessor, so `i > 0` must be tested first. Equal thresholds
        // pass: 0, 100, 100 is accepted, while 0, 100, 90 fails at row 2.
        if (i > 0 && r.cupCount < DBRanks[i - 1].cupCount)
            rules.FailRow("DBRanks", i, "cupCount",
                          std::to_string(r.cupCount) + " is below the previous rank's " +
                              std::to_string(DBRanks[i - 1].cupCount));
        rules.AtLeast(r.gemCount, 0, "DBRanks", i, "gemCount");
    }

    // Only the number of rows matters, because the finishing position is the list index and not
    // the `rank` field.
    rules.RowCount(DBGameRewards.size(), kRaceRewardRows, "DBGameRewards", "one row per finishing position");

    rules.NotValue(DBLoadingGuides, &DBLoadingGuide::id, LoadingGuideID::Count, "DBLoadingGuides", "id",
                   "Count is the number of guide pages");
    rules.EveryValue(DBLoadingGuides, &DBLoadingGuide::id, LoadingGuideID::Boost, LoadingGuideID::AirTricks,
                     "DBLoadingGuides", "id");

    rules.UniqueKey(DBShopItems, &DBShop::index, "DBShopItems", "index");
    rules.NotValue(DBShopItems, &DBShop::id, ShopID::Count, "DBShopItems", "id", "Count is the number of tabs");
    for (size_t i = 0; i < DBShopItems.size(); ++i) {
        const DBShop& s = DBShopItems[i];
        rules.ItemID(s.type, s.itemID, "DBShopItems", i, "itemID");
        // An offer must grant at least one item, but its price may be 0.
        rules.AtLeast(s.count, 1, "DBShopItems", i, "count");
        rules.AtLeast(s.currencyCount, 0, "DBShopItems", i, "currencyCount");
    }

    if (DBPlayerNames.empty()) rules.FailList("DBPlayerNames", "no rows (rivals draw their names from it)");

    // Lottery: the default slot is the row at index 1; every roll from 1 to 99 selects exactly one slot (a
    // roll covered twice would make the later slot partly unreachable without anyone noticing).
    if (DBLotteryList.size() < 2) rules.FailList("DBLotteryList", "fewer than 2 rows (row 1 is the default slot)");
    // Holds, for each roll, the row that covers it, or -1 while it is free. The extra element lets
    // a roll serve directly as the index, leaving entry 0 unused.
    std::vector<int> coveredBy(kLotteryRollMax + 1, -1);
    for (size_t i = 0; i < DBLotteryList.size(); ++i) {
        const DBLottery& l = DBLotteryList[i];
        // Compares enum order, so the general chests must stay together from SILVER to RAINBOW.
        if (l.chestID < ChestID::SILVER || l.chestID > ChestID::RAINBOW)
            rules.FailRow("DBLotteryList", i, "chestID",
                          Text(l.chestID) + " is not a general chest (SILVER to RAINBOW)");
        // Both bounds are checked before the loop below, which uses them to index coveredBy. A
        // bound outside the roll range would reach past the vector.
        if (l.weightMin < kLotteryRollMin || l.weightMin > kLotteryRollMax)
            rules.FailRow("DBLotteryList", i, "weightMin",
                          std::to_string(l.weightMin) + " is outside the roll 1 to 99");
        // Equal bounds are fine and give a slot that a single roll selects.
        if (l.weightMax < l.weightMin || l.weightMax > kLotteryRollMax)
            rules.FailRow("DBLotteryList", i, "weightMax",
                          std::to_string(l.weightMax) + " is outside " + std::to_string(l.weightMin) + " to 99");
        for (int roll = l.weightMin; roll <= l.weightMax; ++roll) {
            // Ranges include both ends, so neighbours must not share a roll. Rows with 1 to 40 and
            // 40 to 99 fail at row 1, because roll 40 already belongs to row 0.
            if (coveredBy[roll] >= 0)
                rules.FailRow(
                    "DBLotteryList", i, "weightMin",
                    "roll " + std::to_string(roll) + " is already taken by row " + std::to_string(coveredBy[roll]));
            coveredBy[roll] = static_cast<int>(i);
        }
    }
    for (int roll = kLotteryRollMin; roll <= kLotteryRollMax; ++roll) {
        if (coveredBy[roll] >= 0) continue;
        // Stretches the gap to its last free roll so that one message covers it all. With rows 1
        // to 40 and 51 to 99, roll is 41 and end stops at 50; row 0 is then named, as it covers
        // roll 40. The limit is tested first to keep end + 1 inside the vector.
        int end = roll;
        while (end < kLotteryRollMax && coveredBy[end + 1] < 0) ++end;
        const std::string gap =
            roll == end ? "roll " + std::to_string(roll) + " selects no slot"
                        : "rolls " + std::to_string(roll) + " to " + std::to_string(end) + " select no slot";
        // Name the row that ends right before the gap, else the one that starts right after it.
        if (roll > kLotteryRollMin && coveredBy[roll - 1] >= 0)
            rules.FailRow("DBLotteryList", static_cast<size_t>(coveredBy[roll - 1]), "weightMax", gap);
        // Applies to a gap at the start of the range. If the lowest range begins at 11, rolls 1 to
        // 10 are free and the row holding roll 11 is named.
        if (end < kLotteryRollMax && coveredBy[end + 1] >= 0)
            rules.FailRow("DBLotteryList", static_cast<size_t>(coveredBy[end + 1]), "weightMin", gap);
        rules.FailList("DBLotteryList", gap);
    }

    // Missions: each on a type that has a row, depending on an existing mission, without cycles.
    rules.UniqueKey(DBMissionTypes, &DBMissionType::id, "DBMissionTypes", "id");
    rules.NotValue(DBMissionTypes, &DBMissionType::id, MissionTypeID::None, "DBMissionTypes", "id",
                   "None is no mission type");
    rules.UniqueKey(DBMissions, &DBMission::id, "DBMissions", "id");
    std::map<int, size_t> missionRow;
    // Filled completely before the checks start, so a mission may depend on one listed further
    // down. The unique ids checked above keep one row from overwriting another here.
    for (size_t i = 0; i < DBMissions.size(); ++i) missionRow[DBMissions[i].id] = i;
    for (size_t i = 0; i < DBMissions.size(); ++i) {
        const DBMission& m = DBMissions[i];
        if (std::none_of(DBMissionTypes.begin(), DBMissionTypes.end(),
                         [&](const DBMissionType& t) { return t.id == m.type; }))
            rules.FailRow("DBMissions", i, "type", Text(m.type) + " has no row in DBMissionTypes");
        // -1 stands for no dependency and is not looked up.
        if (m.dependOn != -1 && !missionRow.count(m.dependOn))
            rules.FailRow("DBMissions", i, "dependOn", "no mission " + std::to_string(m.dependOn));
        rules.ItemID(m.rewardType, m.rewardID, "DBMissions", i, "rewardID");
        rules.AtLeast(m.rewardCount, 0, "DBMissions", i, "rewardCount");
        // A chain that comes back to itself would never open.
        std::set<int> visited{m.id};
        // Follows the chain until it ends or meets a mission already visited, so the walk always
        // stops. If 1 depends on 2, 2 on 3 and 3 on 2, the walk from 1 meets 2 twice and fails at
        // the row of mission 1, although the loop lies further along. An unknown id also ends the
        // walk; the row that holds it is reported by the check above on its own turn.
        for (int next = m.dependOn; next != -1 && missionRow.count(next); next = DBMissions[missionRow[next]].dependOn)
            if (!visited.insert(next).second)
                rules.FailRow(
                    "DBMissions", i, "dependOn",
                    "the chain of dependencies comes back to mission " + std::to_string(next) + " and never opens");
    }

    // The list index is the day, so the count is checked and the `day` field is not.
    rules.RowCount(DBSignRewards.size(), kSignInDays, "DBSignRewards", "one row per day of the sign-in week");
    for (size_t i = 0; i < DBSignRewards.size(); ++i) {
        rules.ItemID(DBSignRewards[i].itemType, DBSignRewards[i].itemID, "DBSignRewards", i, "itemID");
        rules.AtLeast(DBSignRewards[i].count, 0, "DBSignRewards", i, "count");
    }

    // Road chunks: the track builder needs every kind.
    rules.NotValue(DBRoadChunks, &DBRoadChunk::id, RoadChunkID::COUNT, "DBRoadChunks", "id",
                   "COUNT is the number of kinds");
    // Several chunks may share a kind, so only presence is required and ids may repeat.
    rules.EveryValue(DBRoadChunks, &DBRoadChunk::id, RoadChunkID::GENERAL, RoadChunkID::MOBILITY, "DBRoadChunks", "id");
    for (size_t i = 0; i < DBRoadChunks.size(); ++i) {
        const DBRoadChunk& c = DBRoadChunks[i];
        rules.AtLeast(c.min, 0, "DBRoadChunks", i, "min");
        // The lower limit is the row's own min, so the range the copies are drawn from is never
        // reversed. A min and max of 2 pass and fix the number at 2.
        rules.AtLeast(c.max, c.min, "DBRoadChunks", i, "max");
        rules.AtLeast(c.interval, 0, "DBRoadChunks", i, "interval");
        rules.AtLeast(c.length, 1, "DBRoadChunks", i, "length");
        // The chunk's path is root + "/" + templateName, so an empty name would leave only the
        // folder.
        if (c.templateName.empty()) rules.FailRow("DBRoadChunks", i, "templateName", "empty");
    }
    // Only the count marker is refused; RankID::NONE is accepted as an unlock rank.
    rules.NotValue(DBRoadChunks, &DBRoadChunk::unlockRank, RankID::Count, "DBRoadChunks", "unlockRank",
                   "Count is not a rank");
}

}  // namespace cargame
