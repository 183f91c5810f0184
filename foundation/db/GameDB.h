#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Reflect.h"
#include "foundation/db/Enums.h"
#include "foundation/db/Rows.h"

namespace cargame {

// All balance and catalogue data of the game: one read-only asset, loaded once at start from
// "AssetsBundle/Data" (assets/AssetsBundle/Data.json). The lists keep the order of the file; several services
// depend on it. Loading is strict: a broken file throws engine::ContentError naming the file, the list, the row
// and the field, so bad content is found by `cargame --check-assets` rather than in play.
//
// The file holds the string table in both languages ("strTable": {"English": [...], "Chinese": [...]}, one text
// per STR key); `strTable` is the table of the selected language (English until SelectLanguage is called; the
// start-up selects GameDebug.LANGUAGE before the string lookup takes the table).
class GameDB {
public:
    static constexpr std::string_view kResourcePath = "AssetsBundle/Data";

    // The cached asset at a resource path (Resources::Load<GameDB>); null when no file exists; throws ContentError when
    // it is broken.
    static std::shared_ptr<GameDB> LoadAsset(std::string_view path = kResourcePath);
    // Builds and checks a database from the file's content; `fileName` is used in error messages.
    static std::shared_ptr<GameDB> FromJson(const engine::Json& content, std::string fileName);
    // Reads a file from disk (any path); errors name `fileName`.
    static std::shared_ptr<GameDB> ReadFile(const std::filesystem::path& file, std::string fileName);

    // The whole database in the file's format, every field of every row (debug dumps, round trips).
    engine::Json ToJson() const;

    // Makes `strTable` the table of `language`.
    void SelectLanguage(LanguageType language);
    LanguageType language() const { return language_; }
    const std::vector<std::string>& StrTableOf(LanguageType language) const;

    const std::string& resourcePath() const { return resourcePath_; }

    // The string table of the selected language: entry k is the text of STR value k.
    std::vector<std::string> strTable;
    std::vector<DBGameConst> DBGameConsts;
    std::vector<DBCurrency> DBCurrencys;
    std::vector<DBChest> DBChests;
    std::vector<DBChestReward> DBChestRewards;
    std::vector<DBCar> DBCars;
    std::vector<DBCarUpgrade> DBCarUpgrades;
    std::vector<DBCarAttribute> DBCarAttributes;
    std::vector<DBRank> DBRanks;
    std::vector<DBGameReward> DBGameRewards;
    std::vector<DBLoadingGuide> DBLoadingGuides;
    std::vector<DBShop> DBShopItems;
    std::vector<DBPlayerName> DBPlayerNames;
    std::vector<DBLottery> DBLotteryList;
    std::vector<DBMission> DBMissions;
    std::vector<DBMissionType> DBMissionTypes;
    std::vector<DBSignReward> DBSignRewards;
    std::vector<DBRoadChunk> DBRoadChunks;

    // Calls f(listName, rowTypeName, list) for the seventeen lists, in file order.
    template <class Self, class F>
    static void ForEachList(Self& db, F&& f) {
        f("DBGameConsts", "DBGameConst", db.DBGameConsts);
        f("DBCurrencys", "DBCurrency", db.DBCurrencys);
        f("DBChests", "DBChest", db.DBChests);
        f("DBChestRewards", "DBChestReward", db.DBChestRewards);
        f("DBCars", "DBCar", db.DBCars);
        f("DBCarUpgrades", "DBCarUpgrade", db.DBCarUpgrades);
        f("DBCarAttributes", "DBCarAttribute", db.DBCarAttributes);
        f("DBRanks", "DBRank", db.DBRanks);
        f("DBGameRewards", "DBGameReward", db.DBGameRewards);
        f("DBLoadingGuides", "DBLoadingGuide", db.DBLoadingGuides);
        f("DBShopItems", "DBShop", db.DBShopItems);
        f("DBPlayerNames", "DBPlayerName", db.DBPlayerNames);
        f("DBLotteryList", "DBLottery", db.DBLotteryList);
        f("DBMissions", "DBMission", db.DBMissions);
        f("DBMissionTypes", "DBMissionType", db.DBMissionTypes);
        f("DBSignRewards", "DBSignReward", db.DBSignRewards);
        f("DBRoadChunks", "DBRoadChunk", db.DBRoadChunks);
    }

    // Counts the game relies on.
    static constexpr int kRankRows = static_cast<int>(RankID::Count);  // NONE and the 26 ranks
    static constexpr int kRaceRewardRows = 4;                          // one per finishing position of 4 cars
    static constexpr int kSignInDays = 7;
    static constexpr int kLotteryRollMin = 1;
    static constexpr int kLotteryRollMax = 99;

    // Registers the Resources loader of GameDB files (idempotent; also done at program start). The template
    // loader takes ".json" too, but loaders are per asset type, so Resources::Load<GameDB> reads this format.
    static void RegisterLoader();

private:
    // The rules across rows and lists (keys, counts, references); throws ContentError.
    void Validate(const std::string& fileName) const;

    std::vector<std::string> english_;
    std::vector<std::string> chinese_;
    LanguageType language_ = LanguageType::English;
    std::string resourcePath_;
};

// True when `itemID` names a value of the enum that `type` selects (CarID for Car and CarFragment, CurrencyID
// for Currency, ChestID for Chest); any text for Prop. The Count and NONE placeholders name no item.
bool IsValidItemID(ItemType type, std::string_view itemID);

}  // namespace cargame
