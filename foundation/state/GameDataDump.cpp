// The support dump of the player state (`--dump-state`).

#include <string>
#include <utility>

#include "engine/assets/Reflect.h"
#include "foundation/state/GameData.h"

namespace cargame {

namespace {

// Fills an object from entries whose keys are known to differ (those of a record's map), straight into its storage:
// the object's own insertion looks for the key first, which made a dump of many missions quadratic.
template <class Entries, class Write>
nlohmann::ordered_json ObjectOfUniqueKeys(const Entries& entries, size_t count, Write write) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // The object type of ordered_json derives from a vector of key and value pairs, so the cast to
    // that base gives emplace_back without a key search. Nothing below looks for duplicates: a
    // `write` that returned the same name for two entries would put both in the object.
    auto& storage = static_cast<nlohmann::ordered_json::object_t::Container&>(
        object.get_ref<nlohmann::ordered_json::object_t&>());
    storage.reserve(count);
    for (const auto& [key, value] : entries) {
        auto [name, json] = write(key, value);
        storage.emplace_back(std::move(name), std::move(json));
    }
    return object;
}

// An enum value without a name falls back to its number, so a value 99 with no enumerator becomes
// "99" and stays distinguishable as an object key.
template <class E>
std::string Name(E value) {
    const std::string_view name = engine::EnumToName(value);
    return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
}

}  // namespace

RankID GameData::CurrentRank() const {
    if (debug.RANK_TEST) return debug.testRank;
    // The ladder rule of the rank table: the last rank, in list order, whose threshold the cups reach.
    const int cups = GetCurrency(CurrencyID::CUP);
    // This stands when there is no database, the table is empty, or the cups miss even the first
    // threshold.
    RankID candidate = RankID::BRONZEi;
    if (!db) return candidate;
    for (const DBRank& row : db->DBRanks) {
        // Stopping at the first threshold out of reach relies on rows sorted by rising cupCount.
        // With thresholds 0, 100 and 300 and 150 cups, the first two rows pass, the third ends the
        // loop, and the second row's id is returned.
        if (row.cupCount > cups) break;
        candidate = row.id;
    }
    return candidate;
}

nlohmann::ordered_json GameData::ToDumpJson() const {
    using Json = nlohmann::ordered_json;
    SaveStore& records = Records();

    Json currencies = Json::object();
    for (const CurrencyID id : {CurrencyID::COIN, CurrencyID::GEM, CurrencyID::POWER, CurrencyID::CUP})
        currencies[Name(id)] = GetCurrency(id);

    const auto& cars = records.Car().Entries();
    Json owned = ObjectOfUniqueKeys(cars, cars.Size(), [](CarID id, const StoreCarData::CarEntry& entry) {
        return std::make_pair(Name(id), Json{{"level", entry.level}, {"fragments", entry.fragmentCount}});
    });

    const StoreChestData& chest = records.Chest();
    // Created explicitly as an array, so an empty queue is dumped as [] and not as null, which a
    // default-constructed Json would give.
    Json queue = Json::array();
    for (const ChestID slot : chest.GetGeneralQueue()) queue.push_back(Name(slot));

    Json collected = Json::array();
    for (const RankID id : records.Rank().Entries()) collected.push_back(Name(id));

    const auto& missionEntries = records.Mission().Entries();
    // JSON object keys have to be strings, so mission ids are written as decimal text.
    Json missions = ObjectOfUniqueKeys(missionEntries, missionEntries.Size(),
                                       [](int id, bool got) { return std::make_pair(std::to_string(id), Json(got)); });

    const auto& counters = records.Statistics().Entries();
    Json statistics = ObjectOfUniqueKeys(counters, counters.Size(),
                                         [](StatisticsID id, int value) { return std::make_pair(Name(id), Json(value)); });

    // ordered_json keeps insertion order, so the assignments below fix the order of the sections
    // in the dump.
    Json dump = Json::object();
    dump["currencies"] = std::move(currencies);
    dump["cars"] = Json{{"used", Name(GetUsedCarID())}, {"owned", std::move(owned)}};
    dump["chests"] = Json{{"openingIndex", chest.GetGeneralOpeningIndex()},
                          {"queue", std::move(queue)},
                          {"racerCount", chest.GetRacerCount()},
                          {"isGotRacer", chest.IsGotRacer()},
                          {"freeCountdown", chest.FreeCountdownText()},
                          {"generalCountdown", chest.GeneralCountdownText()}};
    // "current" is worked out from the cups, or is the test rank under RANK_TEST, while
    // "collected" comes from the rank record; the two can differ.
    dump["rank"] = Json{{"current", Name(CurrentRank())}, {"collected", std::move(collected)}};
    dump["guide"] = Json{{"isControlFinished", IsControlGuideFinished()},
                         {"isPlayOnce", IsPlayOnce()},
                         {"isChestQuickOpenOnce", IsChestQuickOpenOnce()}};
    dump["missions"] = std::move(missions);
    dump["statistics"] = std::move(statistics);
    dump["sign"] = Json{{"signedCount", GetSignedCount()}, {"signed", IsSigned()}};
    // The mark is written as the text GetPowerUpdateTime returns, without the parsing
    // TimerManager::GetTime does, so an empty or unreadable mark shows up as it is.
    dump["time"] =
        Json{{"lastDay", records.Time().GetLastDay()}, {"powerUpdateTime", GetPowerUpdateTime(TimerDataType::Power)}};
    return dump;
}

}  // namespace cargame
