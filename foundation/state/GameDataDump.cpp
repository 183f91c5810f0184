// The support dump of the player state (`--dump-state`).

#include <string>

#include "engine/assets/Reflect.h"
#include "foundation/state/GameData.h"

namespace cargame {

namespace {

// An enum value without a name gives its number as text, so an unknown stored id still gets a
// readable key in the dump instead of an empty one.
template <class E>
std::string Name(E value) {
    const std::string_view name = engine::EnumToName(value);
    return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
}

}  // namespace

// The loop stops at the first row above the player's cups, so the table must be sorted by rising
// threshold. With thresholds 0, 100 and 300, a player with 150 cups passes the first two rows,
// stops at 300 and gets the second rank. BRONZEi is the answer when there is no database, no row,
// or too few cups for the first row.
RankID GameData::CurrentRank() const {
    if (debug.RANK_TEST) return debug.testRank;
    // The ladder rule of the rank table: the last rank, in list order, whose threshold the cups reach.
    const int cups = GetCurrency(CurrencyID::CUP);
    RankID candidate = RankID::BRONZEi;
    if (!db) return candidate;
    for (const DBRank& row : db->DBRanks) {
        if (row.cupCount > cups) break;
        candidate = row.id;
    }
    return candidate;
}

// An ordered_json prints its keys in insertion order, so the order of the assignments here is the
// order of the output.
nlohmann::ordered_json GameData::ToDumpJson() const {
    using Json = nlohmann::ordered_json;
    // This reference is non-const although the method is const; the dump only reads through it.
    SaveStore& records = Records();

    Json currencies = Json::object();
    for (const CurrencyID id : {CurrencyID::COIN, CurrencyID::GEM, CurrencyID::POWER, CurrencyID::CUP})
        currencies[Name(id)] = GetCurrency(id);

    Json owned = Json::object();
    for (const auto& [id, entry] : records.Car().Entries())
        owned[Name(id)] = Json{{"level", entry.level}, {"fragments", entry.fragmentCount}};

    const StoreChestData& chest = records.Chest();
    // Starting from an explicit array or object makes an empty record print as [] or {} rather
    // than null.
    Json queue = Json::array();
    for (const ChestID slot : chest.GetGeneralQueue()) queue.push_back(Name(slot));

    Json collected = Json::array();
    for (const RankID id : records.Rank().Entries()) collected.push_back(Name(id));

    Json missions = Json::object();
    // JSON object keys must be strings, so the numeric mission id is converted.
    for (const auto& [id, got] : records.Mission().Entries()) missions[std::to_string(id)] = got;

    Json statistics = Json::object();
    for (const auto& [id, value] : records.Statistics().Entries()) statistics[Name(id)] = value;

    Json dump = Json::object();
    // The parts built above are moved into the dump, so they must not be read after their
    // assignment.
    dump["currencies"] = std::move(currencies);
    dump["cars"] = Json{{"used", Name(GetUsedCarID())}, {"owned", std::move(owned)}};
    dump["chests"] = Json{{"openingIndex", chest.GetGeneralOpeningIndex()},
                          {"queue", std::move(queue)},
                          {"racerCount", chest.GetRacerCount()},
                          {"isGotRacer", chest.IsGotRacer()},
                          {"freeCountdown", chest.FreeCountdownText()},
                          {"generalCountdown", chest.GeneralCountdownText()}};
    dump["rank"] = Json{{"current", Name(CurrentRank())}, {"collected", std::move(collected)}};
    dump["guide"] = Json{{"isControlFinished", IsControlGuideFinished()},
                         {"isPlayOnce", IsPlayOnce()},
                         {"isChestQuickOpenOnce", IsChestQuickOpenOnce()}};
    dump["missions"] = std::move(missions);
    dump["statistics"] = std::move(statistics);
    dump["sign"] = Json{{"signedCount", GetSignedCount()}, {"signed", IsSigned()}};
    dump["time"] =
        Json{{"lastDay", records.Time().GetLastDay()}, {"powerUpdateTime", GetPowerUpdateTime(TimerDataType::Power)}};
    return dump;
}

}  // namespace cargame
