#pragma once

// The row types of the game database. Each row lists its fields once, in Reflect: the loader reads them from
// AssetsBundle/Data.json by these names (every field is required) and debug dumps write them back the same way.
// Rows are shared read-only objects; `commonItem` is the only computed field: the service that owns the list
// builds it at start, so it is not part of the content.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Reflect.h"
#include "foundation/db/Enums.h"

namespace cargame {

// The reward item record (kind, id, quality, count); defined with the reward rules.
struct CommonItemData;

// Game-wide constants; the first row is the one used.
struct DBGameConst {
    std::int32_t INITIAL_COIN = 0;
    std::int32_t INITIAL_GEM = 0;
    std::int32_t INITIAL_POWER = 0;
    std::int32_t POWER_MAX = 0;
    std::int32_t LEVEL_MAX = 0;   // divisor of a car's level percentage
    std::int32_t OPEN_LEVEL = 0;  // number of car levels: stored levels 0 .. OPEN_LEVEL - 1
    std::int32_t WATCH_VIDEO_MINUS_MINUTES = 0;
    std::int32_t ROAD_GENERAL_MAX = 0;
    std::int32_t ROAD_PROP_MAX = 0;
    std::int32_t ROAD_SLOPE_MAX = 0;
    std::int32_t ROAD_COMBINE_MAX = 0;
    std::int32_t ROAD_ONDULE_MAX = 0;
    std::int32_t ROAD_BLOCK_MAX = 0;
    std::int32_t ROAD_BARRICADE_MAX = 0;
    std::int32_t ROAD_MOBILITY_MAX = 0;
    std::int32_t WORLD_CUP_COUNT = 0;  // races per lottery cycle

    static void Reflect(engine::Fields<DBGameConst>& f) {
        f("INITIAL_COIN", &DBGameConst::INITIAL_COIN)("INITIAL_GEM", &DBGameConst::INITIAL_GEM)(
            "INITIAL_POWER", &DBGameConst::INITIAL_POWER)("POWER_MAX", &DBGameConst::POWER_MAX)(
            "LEVEL_MAX", &DBGameConst::LEVEL_MAX)("OPEN_LEVEL", &DBGameConst::OPEN_LEVEL)(
            "WATCH_VIDEO_MINUS_MINUTES", &DBGameConst::WATCH_VIDEO_MINUS_MINUTES)(
            "ROAD_GENERAL_MAX", &DBGameConst::ROAD_GENERAL_MAX)("ROAD_PROP_MAX", &DBGameConst::ROAD_PROP_MAX)(
            "ROAD_SLOPE_MAX", &DBGameConst::ROAD_SLOPE_MAX)("ROAD_COMBINE_MAX", &DBGameConst::ROAD_COMBINE_MAX)(
            "ROAD_ONDULE_MAX", &DBGameConst::ROAD_ONDULE_MAX)("ROAD_BLOCK_MAX", &DBGameConst::ROAD_BLOCK_MAX)(
            "ROAD_BARRICADE_MAX", &DBGameConst::ROAD_BARRICADE_MAX)(
            "ROAD_MOBILITY_MAX", &DBGameConst::ROAD_MOBILITY_MAX)("WORLD_CUP_COUNT", &DBGameConst::WORLD_CUP_COUNT);
    }
};

struct DBCurrency {
    CurrencyID id{};
    STR name{};
    std::string icon;
    std::string textsprite;  // inline text sprite of the currency

    static void Reflect(engine::Fields<DBCurrency>& f) {
        f("id", &DBCurrency::id)("name", &DBCurrency::name)("icon", &DBCurrency::icon)("textsprite",
                                                                                       &DBCurrency::textsprite);
    }
};

struct DBChest {
    ChestID id{};
    std::string icon;
    std::int32_t time = 0;  // minutes from the start of opening until the chest can be opened
    STR name{};
    std::int32_t upgradePrice = 0;  // gems to upgrade a lottery chest of this kind
    std::string effectBG;
    std::string effectFG;

    static void Reflect(engine::Fields<DBChest>& f) {
        f("id", &DBChest::id)("icon", &DBChest::icon)("time", &DBChest::time)("name", &DBChest::name)(
            "upgradePrice", &DBChest::upgradePrice)("effectBG", &DBChest::effectBG)("effectFG", &DBChest::effectFG);
    }
};

// Rows with the same `id` form a chest's reward table; rows with the same `group` within it form one draw.
struct DBChestReward {
    ChestID id{};
    ItemType type{};
    std::int32_t group = 0;
    std::int32_t rate = 0;  // percent; only the first row of a group is consulted
    std::string itemID;     // value name of a CarID, CurrencyID or ChestID, by `type`
    ItemQualityID quality{};
    std::int32_t count = 0;
    std::int32_t fluctuation = 0;  // kept in the content, not read by reward generation
    std::shared_ptr<const CommonItemData> commonItem;

    static void Reflect(engine::Fields<DBChestReward>& f) {
        f("id", &DBChestReward::id)("type", &DBChestReward::type)("group", &DBChestReward::group)(
            "rate", &DBChestReward::rate)("itemID", &DBChestReward::itemID)("quality", &DBChestReward::quality)(
            "count", &DBChestReward::count)("fluctuation", &DBChestReward::fluctuation);
    }
};

// List order is the garage order and defines a car's index.
struct DBCar {
    CarID id{};
    std::string icon;
    STR name{};                 // Car01 .. Car15; also names the race template "Cars/<name>"
    std::string templateName;   // display model in the showroom
    std::int32_t useLevel = 0;  // kept in the content, not read
    RankID useRank{};           // rank that unlocks the car
    std::int32_t powerMin = 0;
    std::int32_t powerMax = 0;
    std::int32_t weightMin = 0;
    std::int32_t weightMax = 0;
    std::int32_t speedMin = 0;
    std::int32_t speedMax = 0;
    std::int32_t nitroMin = 0;
    std::int32_t nitroMax = 0;
    std::int32_t handlingMin = 0;
    std::int32_t handlingMax = 0;

    static void Reflect(engine::Fields<DBCar>& f) {
        f("id", &DBCar::id)("icon", &DBCar::icon)("name", &DBCar::name)("templateName", &DBCar::templateName)(
            "useLevel", &DBCar::useLevel)("useRank", &DBCar::useRank)("powerMin", &DBCar::powerMin)(
            "powerMax", &DBCar::powerMax)("weightMin", &DBCar::weightMin)("weightMax", &DBCar::weightMax)(
            "speedMin", &DBCar::speedMin)("speedMax", &DBCar::speedMax)("nitroMin", &DBCar::nitroMin)(
            "nitroMax", &DBCar::nitroMax)("handlingMin", &DBCar::handlingMin)("handlingMax", &DBCar::handlingMax);
    }
};

// One row per level a car can be raised to; a car at stored level L uses the row with level L + 1.
struct DBCarUpgrade {
    std::int32_t level = 0;
    CurrencyID currencyID{};
    std::int32_t currencyCount = 0;
    std::int32_t fragment = 0;

    static void Reflect(engine::Fields<DBCarUpgrade>& f) {
        f("level", &DBCarUpgrade::level)("currencyID", &DBCarUpgrade::currencyID)(
            "currencyCount", &DBCarUpgrade::currencyCount)("fragment", &DBCarUpgrade::fragment);
    }
};

struct DBCarAttribute {
    CarAttributeID id{};
    std::int32_t max = 0;  // full scale of the attribute's bar
    STR name{};

    static void Reflect(engine::Fields<DBCarAttribute>& f) {
        f("id", &DBCarAttribute::id)("max", &DBCarAttribute::max)("name", &DBCarAttribute::name);
    }
};

// Listed in ascending order of cupCount.
struct DBRank {
    RankID id{};
    STR name{};
    std::string icon;
    std::int32_t level = 0;     // number on the rank badge
    std::int32_t cupCount = 0;  // cups needed to reach the rank
    std::int32_t gemCount = 0;  // paid once when the rank's reward is collected
    std::shared_ptr<const CommonItemData> commonItem;

    static void Reflect(engine::Fields<DBRank>& f) {
        f("id", &DBRank::id)("name", &DBRank::name)("icon", &DBRank::icon)("level", &DBRank::level)(
            "cupCount", &DBRank::cupCount)("gemCount", &DBRank::gemCount);
    }
};

// The row at list index p rewards finishing position p (0 = first place).
struct DBGameReward {
    std::int32_t rank = 0;  // kept in the content; the list index is what counts
    std::int32_t cup = 0;
    std::int32_t coin = 0;

    static void Reflect(engine::Fields<DBGameReward>& f) {
        f("rank", &DBGameReward::rank)("cup", &DBGameReward::cup)("coin", &DBGameReward::coin);
    }
};

struct DBLoadingGuide {
    LoadingGuideID id{};
    float posX = 0;
    float posY = 0;
    std::string icon;
    STR textInfo{};
    STR textLeft{};
    STR textRight{};

    static void Reflect(engine::Fields<DBLoadingGuide>& f) {
        f("id", &DBLoadingGuide::id)("posX", &DBLoadingGuide::posX)("posY", &DBLoadingGuide::posY)(
            "icon", &DBLoadingGuide::icon)("textInfo", &DBLoadingGuide::textInfo)(
            "textLeft", &DBLoadingGuide::textLeft)("textRight", &DBLoadingGuide::textRight);
    }
};

// List order is the shop's display order.
struct DBShop {
    std::int32_t index = 0;
    ShopID id{};  // shop tab
    ItemType type{};
    std::string itemID;  // value name of a CarID, CurrencyID or ChestID, by `type`
    std::string icon;
    STR name{};  // its value name is also the in-app product identifier
    std::int32_t count = 0;
    CurrencyID currencyID{};  // MONEY: a real-money purchase, currencyCount ignored
    std::int32_t currencyCount = 0;
    std::string greenCards;
    std::string blueCards;
    std::string purpleCards;
    std::string effectBG;
    std::string effectFG;
    std::string googleID;
    std::string iosID;
    std::shared_ptr<const CommonItemData> commonItem;

    static void Reflect(engine::Fields<DBShop>& f) {
        f("index", &DBShop::index)("id", &DBShop::id)("type", &DBShop::type)("itemID", &DBShop::itemID)(
            "icon", &DBShop::icon)("name", &DBShop::name)("count", &DBShop::count)("currencyID", &DBShop::currencyID)(
            "currencyCount", &DBShop::currencyCount)("greenCards", &DBShop::greenCards)(
            "blueCards", &DBShop::blueCards)("purpleCards", &DBShop::purpleCards)("effectBG", &DBShop::effectBG)(
            "effectFG", &DBShop::effectFG)("googleID", &DBShop::googleID)("iosID", &DBShop::iosID);
    }
};

// An opponent's name is adj + lastName + firstName, joined without separators.
struct DBPlayerName {
    std::string adj;
    std::string lastName;
    std::string firstName;

    static void Reflect(engine::Fields<DBPlayerName>& f) {
        f("adj", &DBPlayerName::adj)("lastName", &DBPlayerName::lastName)("firstName", &DBPlayerName::firstName);
    }
};

// A slot of the lottery wheel; a roll of 1 to 99 selects the first slot whose range holds it.
struct DBLottery {
    std::int32_t index = 0;
    ChestID chestID{};
    std::int32_t weightMin = 0;
    std::int32_t weightMax = 0;

    static void Reflect(engine::Fields<DBLottery>& f) {
        f("index", &DBLottery::index)("chestID", &DBLottery::chestID)("weightMin", &DBLottery::weightMin)(
            "weightMax", &DBLottery::weightMax);
    }
};

// List order is the display order.
struct DBMission {
    std::int32_t id = 0;
    MissionTypeID type{};
    std::string icon;
    std::int32_t dependOn = -1;  // mission whose reward must be collected first; -1 for none
    std::int32_t value = 0;      // target of the watched counter
    ItemType rewardType{};
    std::string rewardID;  // value name of a CarID, CurrencyID or ChestID
    std::int32_t rewardCount = 0;
    std::int32_t skipValue = 0;  // kept in the content, not read
    std::shared_ptr<const CommonItemData> commonItem;

    static void Reflect(engine::Fields<DBMission>& f) {
        f("id", &DBMission::id)("type", &DBMission::type)("icon", &DBMission::icon)("dependOn", &DBMission::dependOn)(
            "value", &DBMission::value)("rewardType", &DBMission::rewardType)("rewardID", &DBMission::rewardID)(
            "rewardCount", &DBMission::rewardCount)("skipValue", &DBMission::skipValue);
    }
};

struct DBMissionType {
    MissionTypeID id{};
    MissionGroup group{};
    StatisticsID condition{};  // counter compared with the mission's value
    STR name{};
    STR desc{};  // format text; {0} receives the mission's value
    std::string icon;

    static void Reflect(engine::Fields<DBMissionType>& f) {
        f("id", &DBMissionType::id)("group", &DBMissionType::group)("condition", &DBMissionType::condition)(
            "name", &DBMissionType::name)("desc", &DBMissionType::desc)("icon", &DBMissionType::icon);
    }
};

// The row at list index d rewards sign-in day d (0 to 6).
struct DBSignReward {
    std::int32_t day = 0;  // kept in the content; the list index is what counts
    ItemType itemType{};
    std::string itemID;
    std::int32_t count = 0;
    STR name{};
    std::string effectBG;  // empty for none
    std::string effectFG;  // empty for none
    std::shared_ptr<const CommonItemData> commonItem;

    static void Reflect(engine::Fields<DBSignReward>& f) {
        f("day", &DBSignReward::day)("itemType", &DBSignReward::itemType)("itemID", &DBSignReward::itemID)(
            "count", &DBSignReward::count)("name", &DBSignReward::name)("effectBG", &DBSignReward::effectBG)(
            "effectFG", &DBSignReward::effectFG);
    }
};

// Grouped by id by the track builder; list order is kept within a kind.
struct DBRoadChunk {
    RoadChunkID id{};
    std::string templateName;
    std::int32_t min = 0;  // copies a track takes: uniform in [min, max]
    std::int32_t max = 0;
    std::int32_t interval = 0;  // general chunks placed before each copy
    std::int32_t length = 0;    // along the track
    std::string root;           // template folder; the chunk's path is root + "/" + templateName
    RankID unlockRank{};

    static void Reflect(engine::Fields<DBRoadChunk>& f) {
        f("id", &DBRoadChunk::id)("templateName", &DBRoadChunk::templateName)("min", &DBRoadChunk::min)(
            "max", &DBRoadChunk::max)("interval", &DBRoadChunk::interval)("length", &DBRoadChunk::length)(
            "root", &DBRoadChunk::root)("unlockRank", &DBRoadChunk::unlockRank);
    }
};

}  // namespace cargame
