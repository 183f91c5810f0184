/*
 * Fixes the numbers and spellings that database rows, save files and game code agree on. Each X
 * list is expanded twice: into a scoped enum inside the namespace, and at the foot of the file
 * into the table that pairs values with names, so the list macros must stay defined to the end. A
 * closing Count or COUNT, where a list has one, is an ordinary entry with a hand-written value,
 * which has to be raised when a member is added. Several blocks of STR keys run parallel to
 * another enum, so reordering one side breaks the match.
 */
#pragma once

// Every enumeration shared by the game database rows and the rest of the game. The value names are stored
// and sent as text (item ids, scene names, template names, product ids), and the values are stored in save
// files, so each enum is written once, as a value list with explicit values; the list gives both the enum and
// its one name table (engine/core/EnumNames.h), and all text conversions go through that table
// (engine::EnumToName / engine::EnumFromName).

#include <cstdint>

#include "engine/core/EnumNames.h"

namespace cargame {

// Bars of the garage's attribute panel; COUNT is the number of attributes.
#define CARGAME_CAR_ATTRIBUTE_IDS(X) \
    X(POWER, 0)                      \
    X(WEIGHT, 1)                     \
    X(SPEED, 2)                      \
    X(NITRO, 3)                      \
    X(HANDLING, 4)                   \
    X(COUNT, 5)
// Values run from 0 to 4 without a gap, which makes COUNT both the number of attributes and the
// first invalid index. A sixth attribute would take 5 and push COUNT to 6. The STR keys POWER to
// HANDLING (24 to 28) follow the same order, so attribute 2, SPEED, lines up with key 24 + 2 = 26.
enum class CarAttributeID : std::int32_t { CARGAME_CAR_ATTRIBUTE_IDS(ENGINE_ENUMERATOR) };

// Cars in garage order; Count is the number of cars.
#define CARGAME_CAR_IDS(X) \
    X(XIEYANG, 0)          \
    X(DIBIAOZUIQIANG, 1)   \
    X(ZHUIBU, 2)           \
    X(YUANLIANG, 3)        \
    X(QILINGNIANDAI, 4)    \
    X(QIJI, 5)             \
    X(XUANFENG, 6)         \
    X(ZHONGXINGTIDAO, 7)   \
    X(YEREN, 8)            \
    X(HUOJIAN, 9)          \
    X(BENMA, 10)           \
    X(FUKUA, 11)           \
    X(RAP, 12)             \
    X(TIEDIFEIXING, 13)    \
    X(YALUJI, 14)          \
    X(Count, 15)
// The cars fill 0 to 14, so a loop over them stops before Count. STR has a block of the same
// length, Car01 = 9 to Car15 = 23. Its names count from one while the values here count from zero,
// so by position value 0 meets Car01 and value 14 meets 9 + 14 = 23, Car15. A new car belongs just
// before Count, so that numbers already in save files keep their meaning.
enum class CarID : std::int32_t { CARGAME_CAR_IDS(ENGINE_ENUMERATOR) };

// Chest kinds; NONE marks an empty chest slot.
#define CARGAME_CHEST_IDS(X) \
    X(NONE, 0)               \
    X(FREE, 1)               \
    X(DAILY, 2)              \
    X(SILVER, 3)             \
    X(GOLD, 4)               \
    X(EPIC, 5)               \
    X(LEGEND, 6)             \
    X(RAINBOW, 7)
// Because NONE is 0, a zero-initialised slot is an empty one. Real chests are 1 to 7, and no entry
// gives their number. The chest names in STR cannot be reached by a fixed offset: FREE = 1 has
// CHEST_FREE = 64, but DAILY has no key of its own there, so SILVER = 3 has CHEST_SILVER = 65.
enum class ChestID : std::int32_t { CARGAME_CHEST_IDS(ENGINE_ENUMERATOR) };

// MONEY is real money (never held); POWER is energy; CUP measures rank.
#define CARGAME_CURRENCY_IDS(X) \
    X(COIN, 0)                  \
    X(GEM, 1)                   \
    X(MONEY, 2)                 \
    X(POWER, 3)                 \
    X(CUP, 4)
// There is no neutral value: zero is COIN, so a field left at zero reads as coins, and "no
// currency" has to be expressed some other way. The names in STR sit one higher in the same order,
// from CURRENCY_COIN = 1 to CURRENCY_CUP = 5; GEM = 1, for example, pairs with CURRENCY_GEM = 2.
enum class CurrencyID : std::int32_t { CARGAME_CURRENCY_IDS(ENGINE_ENUMERATOR) };

// Quality colour shown with a reward.
#define CARGAME_ITEM_QUALITY_IDS(X) \
    X(GREEN, 0)                     \
    X(BLUE, 1)                      \
    X(PURPLE, 2)
// No entry gives the number of qualities, so a table indexed by quality has to be sized for three
// by hand. Zero is GREEN, a real quality, so a zeroed field reads as green and not as unset.
enum class ItemQualityID : std::int32_t { CARGAME_ITEM_QUALITY_IDS(ENGINE_ENUMERATOR) };

// Kind of a reward or of shop goods; selects the enum an itemID names.
#define CARGAME_ITEM_TYPES(X) \
    X(Prop, 0)                \
    X(Car, 1)                 \
    X(Currency, 2)            \
    X(CarFragment, 3)         \
    X(Chest, 4)
// An item number means nothing without its type and the two have to travel together. The number 1
// is DIBIAOZUIQIANG when read as a CarID, GEM as a CurrencyID and FREE as a ChestID.
enum class ItemType : std::int32_t { CARGAME_ITEM_TYPES(ENGINE_ENUMERATOR) };

// Pages of the loading-screen guide.
#define CARGAME_LOADING_GUIDE_IDS(X) \
    X(Boost, 0)                      \
    X(ChangeLane, 1)                 \
    X(AirTricks, 2)                  \
    X(Count, 3)
// The order differs from that of the guide texts in STR, which run change lane = 102, air tricks =
// 103, boost = 104. Adding 102 to a value would therefore give Boost = 0 the lane-change text, so
// the pairing has to be made by name.
enum class LoadingGuideID : std::int32_t { CARGAME_LOADING_GUIDE_IDS(ENGINE_ENUMERATOR) };

// Daily missions reset each day; growth missions run for the whole game.
#define CARGAME_MISSION_GROUPS(X) \
    X(Daily, 0)                   \
    X(Grow, 1)
// The two headings in STR keep this order: Daily = 0 pairs with TASK_DAILY = 165 and Grow = 1 with
// TASK_GROWTH = 166. Note the different spelling, Grow against GROWTH, when searching for one from
// the other.
enum class MissionGroup : std::int32_t { CARGAME_MISSION_GROUPS(ENGINE_ENUMERATOR) };

// Mission types; 5 and 12 are unused.
#define CARGAME_MISSION_TYPE_IDS(X) \
    X(None, -1)                     \
    X(Daily_Finish, 0)              \
    X(Daily_Upgrade, 1)             \
    X(Daily_First, 2)               \
    X(Daily_Cup, 3)                 \
    X(Daily_Chest, 4)               \
    X(Total_Finish, 6)              \
    X(Total_First, 7)               \
    X(Total_GoldChest, 8)           \
    X(Total_EpicChest, 9)           \
    X(Total_LegendChest, 10)        \
    X(Total_RainbowChest, 11)       \
    X(Total_Cars, 13)               \
    X(All_Rank, 14)                 \
    X(Five_LevelCarsCount, 15)      \
    X(Ten_LevelCarsCount, 16)       \
    X(Fifteen_LevelCarsCount, 17)   \
    X(Twenty_LevelCarsCount, 18)
// Values are not a dense index: None is -1, and a loop from 0 to 18 also meets the two numbers
// without a name. They match StatisticsID only for the daily entries 0 to 4. After the first gap
// Total_Finish = 6 faces TotalFinishCount = 5, and after the second Total_Cars = 13 faces
// TotalCarsCount = 11, so a cast between the two enums picks the wrong counter from there on.
enum class MissionTypeID : std::int32_t { CARGAME_MISSION_TYPE_IDS(ENGINE_ENUMERATOR) };

// Rank ladder; a higher value is a higher rank. Count is the number of values.
#define CARGAME_RANK_IDS(X) \
    X(NONE, 0)              \
    X(BRONZEi, 1)           \
    X(BRONZEii, 2)          \
    X(BRONZEiii, 3)         \
    X(SILVERi, 4)           \
    X(SILVERii, 5)          \
    X(SILVERiii, 6)         \
    X(GOLDi, 7)             \
    X(GOLDii, 8)            \
    X(GOLDiii, 9)           \
    X(DIAMONDi, 10)         \
    X(DIAMONDii, 11)        \
    X(DIAMONDiii, 12)       \
    X(PLATINUMi, 13)        \
    X(PLATINUMii, 14)       \
    X(PLATINUMiii, 15)      \
    X(MASTERi, 16)          \
    X(MASTERii, 17)         \
    X(MASTERiii, 18)        \
    X(CHAMPIONi, 19)        \
    X(CHAMPIONii, 20)       \
    X(CHAMPIONiii, 21)      \
    X(LEGENDARYi, 22)       \
    X(LEGENDARYii, 23)      \
    X(LEGENDARYiii, 24)     \
    X(LEGENDARYiv, 25)      \
    X(LEGENDARYv, 26)       \
    X(Count, 27)
// Since order is meaning, ranks can be compared with < and NONE falls below them all. Count = 27
// includes NONE, which leaves 26 real ranks. Each tier has three steps except LEGENDARY, which has
// five, so (value - 1) / 3 finds the tier only up to 24: GOLDiii = 9 gives 2, but LEGENDARYiv = 25
// gives 8 where LEGENDARYi = 22 gives 7. The names in STR lie 28 higher, from BRONZEi = 29 to
// LEGENDARYv = 54; NONE is outside that block, as 0 + 28 is HANDLING, and RANK_NONE = 95 stands
// apart.
enum class RankID : std::int32_t { CARGAME_RANK_IDS(ENGINE_ENUMERATOR) };

// Kinds of road chunk a track is assembled from; COUNT is the number of kinds.
#define CARGAME_ROAD_CHUNK_IDS(X) \
    X(GENERAL, 0)                 \
    X(PROP, 1)                    \
    X(SLOPE, 2)                   \
    X(COMBINE, 3)                 \
    X(ONDULE, 4)                  \
    X(BLOCK, 5)                   \
    X(BARRICADE, 6)               \
    X(MOBILITY, 7)                \
    X(COUNT, 8)
// Kinds run from 0 to 7, so COUNT = 8 is the size of a table indexed by kind and not itself a kind
// to pick. Zero is GENERAL, which makes it the kind a zeroed field stands for.
enum class RoadChunkID : std::int32_t { CARGAME_ROAD_CHUNK_IDS(ENGINE_ENUMERATOR) };

// Scenes; a value name is the scene's name.
#define CARGAME_SCENE_IDS(X) \
    X(SCENE_1, 0)            \
    X(SCENE_2, 1)            \
    X(SCENE_3, 2)            \
    X(Count, 3)
// The number in the name is one more than the value: SCENE_1 is 0 and SCENE_3 is 2. Go through the
// name table for a scene's name instead of building it from the value. Count = 3 has a name as
// well but is no scene, so check the range before turning a number into a name to load.
enum class SceneID : std::int32_t { CARGAME_SCENE_IDS(ENGINE_ENUMERATOR) };

// Shop tabs.
#define CARGAME_SHOP_IDS(X) \
    X(CHEST, 0)             \
    X(GEM, 1)               \
    X(COIN, 2)              \
    X(POWER, 3)             \
    X(Count, 4)
// The tab order is not the currency order: COIN is 2 here and 0 in CurrencyID, while GEM and POWER
// happen to have equal values in both, so a cast can look right in a quick test. The tab captions
// in STR do keep this order, from TOGGLE_CHEST = 105 to TOGGLE_ENERGY = 108; Count + 105 is
// already TOGGLE_RANK.
enum class ShopID : std::int32_t { CARGAME_SHOP_IDS(ENGINE_ENUMERATOR) };

// The player's counters; the Daily* ones (and DailyRacingCount) reset at the day roll-over.
#define CARGAME_STATISTICS_IDS(X) \
    X(None, -1)                   \
    X(DailyFinishCount, 0)        \
    X(DailyUpgradeCount, 1)       \
    X(DailyRankFirstCount, 2)     \
    X(DailyCupCount, 3)           \
    X(DailyChestCount, 4)         \
    X(TotalFinishCount, 5)        \
    X(TotalRankFirstCount, 6)     \
    X(TotalGoldChestCount, 7)     \
    X(TotalEpicChestCount, 8)     \
    X(TotalLegendChestCount, 9)   \
    X(TotalRainbowChestCount, 10)         \
    X(TotalCarsCount, 11)         \
    X(AllRank, 12)                \
    X(FiveLevelCarsCount, 13)     \
    X(TenLevelCarsCount, 14)      \
    X(FifteenLevelCarsCount, 15)  \
    X(TwentyLevelCarsCount, 16)   \
    X(DailyRacingCount, 17)
// None = -1 must be ruled out before a value is used as an index. The daily counters are not one
// range: 0 to 4 and then 17, so a loop over the first five misses DailyRacingCount. The mission
// descriptions in STR follow this enum and not MissionTypeID: DailyFinishCount = 0 pairs with 147
// and TwentyLevelCarsCount = 16 with 163. DailyRacingCount has no description, since 147 + 17 is
// TASK.
enum class StatisticsID : std::int32_t { CARGAME_STATISTICS_IDS(ENGINE_ENUMERATOR) };

// Language of the string table.
#define CARGAME_LANGUAGE_TYPES(X) \
    X(Chinese, 0)                 \
    X(English, 1)
// The language names in STR stand the other way round, LANGUAGE_ENGLISH = 218 before
// LANGUAGE_CHINESE = 219, so they have to be chosen by name and not by offset. A zeroed field
// means Chinese.
enum class LanguageType : std::int32_t { CARGAME_LANGUAGE_TYPES(ENGINE_ENUMERATOR) };

// Whether the game talks to the server.
#define CARGAME_NET_TYPES(X) \
    X(Online, 0)             \
    X(Offline, 1)
// Zero is Online, so a field that was never set asks for the server; running without it takes an
// explicit Offline.
enum class NetType : std::int32_t { CARGAME_NET_TYPES(ENGINE_ENUMERATOR) };

// Keys of the localised string table; a key's value is its index in the table. Car and shop item names double as
// race template names and product identifiers, so the spelling is part of the content (including CHEST_LEGENDAY).
#define CARGAME_STR_KEYS(X)               \
    X(NONE, 0)                            \
    X(CURRENCY_COIN, 1)                   \
    X(CURRENCY_GEM, 2)                    \
    X(CURRENCY_MONEY, 3)                  \
    X(CURRENCY_POWER, 4)                  \
    X(CURRENCY_CUP, 5)                    \
    X(TIME_HOUR, 6)                       \
    X(TIME_MINUTE, 7)                     \
    X(TIME_SECOND, 8)                     \
    X(Car01, 9)                           \
    X(Car02, 10)                          \
    X(Car03, 11)                          \
    X(Car04, 12)                          \
    X(Car05, 13)                          \
    X(Car06, 14)                          \
    X(Car07, 15)                          \
    X(Car08, 16)                          \
    X(Car09, 17)                          \
    X(Car10, 18)                          \
    X(Car11, 19)                          \
    X(Car12, 20)                          \
    X(Car13, 21)                          \
    X(Car14, 22)                          \
    X(Car15, 23)                          \
    X(POWER, 24)                          \
    X(WEIGHT, 25)                         \
    X(SPEED, 26)                          \
    X(NITRO, 27)                          \
    X(HANDLING, 28)                       \
    X(BRONZEi, 29)                        \
    X(BRONZEii, 30)                       \
    X(BRONZEiii, 31)                      \
    X(SILVERi, 32)                        \
    X(SILVERii, 33)                       \
    X(SILVERiii, 34)                      \
    X(GOLDi, 35)                          \
    X(GOLDii, 36)                         \
    X(GOLDiii, 37)                        \
    X(DIAMONDi, 38)                       \
    X(DIAMONDii, 39)                      \
    X(DIAMONDiii, 40)                     \
    X(PLATINUMi, 41)                      \
    X(PLATINUMii, 42)                     \
    X(PLATINUMiii, 43)                    \
    X(MASTERi, 44)                        \
    X(MASTERii, 45)                       \
    X(MASTERiii, 46)                      \
    X(CHAMPIONi, 47)                      \
    X(CHAMPIONii, 48)                     \
    X(CHAMPIONiii, 49)                    \
    X(LEGENDARYi, 50)                     \
    X(LEGENDARYii, 51)                    \
    X(LEGENDARYiii, 52)                   \
    X(LEGENDARYiv, 53)                    \
    X(LEGENDARYv, 54)                     \
    X(RANK_TITLE, 55)                     \
    X(NUMBER_ONE, 56)                     \
    X(NUMBER_TWO, 57)                     \
    X(NUMBER_THREE, 58)                   \
    X(NUMBER_FOUR, 59)                    \
    X(TOGGLE_SHOP, 60)                    \
    X(TOGGLE_GARAGE, 61)                  \
    X(TOGGLE_EVENTS, 62)                  \
    X(TOGGLE_PLAY, 63)                    \
    X(CHEST_FREE, 64)                     \
    X(CHEST_SILVER, 65)                   \
    X(CHEST_GOLD, 66)                     \
    X(CHEST_EPIC, 67)                     \
    X(CHEST_LEGENDAY, 68)                 \
    X(CHEST_RAINBOW, 69)                  \
    X(CHEST_RACER, 70)                    \
    X(NEXT_IN, 71)                        \
    X(OPEN_NOW, 72)                       \
    X(GOT, 73)                            \
    X(BACK, 74)                           \
    X(USE, 75)                            \
    X(EQUIPPED, 76)                       \
    X(LOADING, 77)                        \
    X(BOOST, 78)                          \
    X(AERIAL_TRICK, 79)                   \
    X(CHANGE_LANES, 80)                   \
    X(OK, 81)                             \
    X(FINISH, 82)                         \
    X(CHEST_SLOT, 83)                     \
    X(PART, 84)                           \
    X(CUP, 85)                            \
    X(NEXT_RANK, 86)                      \
    X(LEVEL, 87)                          \
    X(UPGRADE, 88)                        \
    X(CHARLEVEL, 89)                      \
    X(LEVEL_MAX, 90)                      \
    X(INSUFFICIENT_ENERGY, 91)            \
    X(UNLOCKCAR, 92)                      \
    X(RANK, 93)                           \
    X(COLLECT, 94)                        \
    X(RANK_NONE, 95)                      \
    X(INSUFFICIENT_GEM, 96)               \
    X(CANCEL, 97)                         \
    X(WATCHVIDEO, 98)                     \
    X(SKIP1H, 99)                         \
    X(SPEEDUP, 100)                       \
    X(QUICKOPEN, 101)                     \
    X(LOADING_GUIDE_CHANGE_LANE, 102)     \
    X(LOADING_GUIDE_AIR_TRICKS, 103)      \
    X(LOADING_GUIDE_BOOST, 104)           \
    X(TOGGLE_CHEST, 105)                  \
    X(TOGGLE_DIAMONDS, 106)               \
    X(TOGGLE_COIN, 107)                   \
    X(TOGGLE_ENERGY, 108)                 \
    X(TOGGLE_RANK, 109)                   \
    X(SHOP, 110)                          \
    X(SMALLCOINS, 111)                    \
    X(MEDIUMCOINS, 112)                   \
    X(BIGCOINS, 113)                      \
    X(SUPERCOINS, 114)                    \
    X(HUGECOINS, 115)                     \
    X(MEDIUMGEMS, 116)                    \
    X(BIGGEMS, 117)                       \
    X(SUPERGEMS, 118)                     \
    X(HUGEGEMS, 119)                      \
    X(ULTIMATEGEMS, 120)                  \
    X(SMALLENERGY, 121)                   \
    X(BIGENERGY, 122)                     \
    X(INFINITEENERGY, 123)                \
    X(SEARCHING_OPPONENT, 124)            \
    X(GAME_START, 125)                    \
    X(PURCHASE_SUCCESS, 126)              \
    X(PLEASE_ENTER_THE_NICKNAME, 127)     \
    X(PLEASE_ENTER_LIMIT, 128)            \
    X(PLAYERS, 129)                       \
    X(REWARD, 130)                        \
    X(TIP_CHEST, 131)                     \
    X(TIP_FREE, 132)                      \
    X(TIP_ENERGY, 133)                    \
    X(TIP_TITLE, 134)                     \
    X(GUIDE_HI, 135)                      \
    X(GUIDE_ENTERNAME, 136)               \
    X(GUIDE_NEXT, 137)                    \
    X(GUIDE_SWITCH, 138)                  \
    X(GUIDE_BOOST, 139)                   \
    X(GUIDE_FINISH_ENTER, 140)            \
    X(GUIDE_GOOD_WORK, 141)               \
    X(GUIDE_ASK, 142)                     \
    X(GUIDE_INTRO, 143)                   \
    X(GUIDE_NITRO, 144)                   \
    X(GET_CHEST, 145)                     \
    X(CONGRATULATIONS, 146)               \
    X(DAILY_FINISH_DESC, 147)             \
    X(DAILY_UPGRADE_DESC, 148)            \
    X(DAILY_FIRST_DESC, 149)              \
    X(DAILY_CUP_DESC, 150)                \
    X(DAILY_CHEST_DESC, 151)              \
    X(TOTAL_FINISH_DESC, 152)             \
    X(TOTAL_FIRST_DESC, 153)              \
    X(TOTAL_GOLDCHEST_DESC, 154)          \
    X(TOTAL_EPICCHEST_DESC, 155)          \
    X(TOTAL_LEGENDCHEST_DESC, 156)        \
    X(TOTAL_RAINBOWCHEST_DESC, 157)       \
    X(TOTAL_CARS_DESC, 158)               \
    X(ALL_RANK_DESC, 159)                 \
    X(FIVE_LEVEL_CARS_COUNT_DESC, 160)    \
    X(TEN_LEVEL_CARS_COUNT_DESC, 161)     \
    X(FIFTEEN_LEVEL_CARS_COUNT_DESC, 162) \
    X(TWENTY_LEVEL_CARS_COUNT_DESC, 163)  \
    X(TASK, 164)                          \
    X(TASK_DAILY, 165)                    \
    X(TASK_GROWTH, 166)                   \
    X(LOGIN_AWARD, 167)                   \
    X(DAY1, 168)                          \
    X(DAY2, 169)                          \
    X(DAY3, 170)                          \
    X(DAY4, 171)                          \
    X(DAY5, 172)                          \
    X(DAY6, 173)                          \
    X(DAY7, 174)                          \
    X(SIGN, 175)                          \
    X(PURCHASE_FAILURE, 176)              \
    X(GET_PRICE, 177)                     \
    X(STAFF, 178)                         \
    X(PROGRESS, 179)                      \
    X(SAVE_RESET, 180)                    \
    X(LOTTERY_READY, 181)                 \
    X(RACES_TO_LOTTERY, 182)              \
    X(TAP_TO_CONTINUE, 183)               \
    X(PURCHASE_RESTORED, 184)             \
    X(STORE_TITLE, 185)                   \
    X(STORE_BUY, 186)                     \
    X(STORE_NOTE, 187)                    \
    X(VIDEO_SPONSOR, 188)                 \
    X(VIDEO_HEADLINE, 189)                \
    X(VIDEO_REWARD_IN, 190)               \
    X(VIDEO_SKIP, 191)                    \
    X(VIDEO_REWARD_EARNED, 192)           \
    X(GARAGE_NOT_OWNED, 193)              \
    X(GARAGE_USE_TO_UPGRADE, 194)         \
    X(RANK_WORLD, 195)                    \
    X(RANK_REWARDS, 196)                  \
    X(RANK_OFFLINE, 197)                  \
    X(RANK_OFFLINE_HINT, 198)             \
    X(RANK_YOURS, 199)                    \
    X(SIGN_TOMORROW, 200)                 \
    X(SIGN_COME_BACK, 201)                \
    X(MISSIONS_DONE, 202)                 \
    X(PAUSED, 203)                        \
    X(RESUME, 204)                        \
    X(SETTINGS, 205)                      \
    X(LEAVE_RACE, 206)                    \
    X(LEAVE_RACE_TITLE, 207)              \
    X(LEAVE_RACE_TEXT, 208)               \
    X(LEAVE, 209)                         \
    X(STAY, 210)                          \
    X(PAUSE_HINT, 211)                    \
    X(MUSIC_VOLUME, 212)                  \
    X(EFFECTS_VOLUME, 213)                \
    X(DISPLAY_MODE, 214)                  \
    X(WINDOWED, 215)                      \
    X(FULLSCREEN, 216)                    \
    X(LANGUAGE, 217)                      \
    X(LANGUAGE_ENGLISH, 218)              \
    X(LANGUAGE_CHINESE, 219)              \
    X(SHOW_FPS, 220)                      \
    X(SETTING_ON, 221)                    \
    X(SETTING_OFF, 222)                   \
    X(KEY_SWITCH, 223)                    \
    X(KEY_BOOST, 224)                     \
    X(PRESS_A_KEY, 225)                   \
    X(RESET_KEYS, 226)                    \
    X(QUIT_GAME, 227)                     \
    X(QUIT_TITLE, 228)                    \
    X(QUIT_TEXT, 229)                     \
    X(QUIT, 230)                          \
    X(FPS_COUNTER, 231)                   \
    X(TEAM_NAME, 232)                     \
    X(TEAM_ROLE, 233)                     \
    X(TEAM_TOOLS, 234)                    \
    X(TEAM_TYPE, 235)                     \
    X(TEAM_THANKS, 236)                   \
    X(SAVE_FAILED, 237)                   \
    X(SAVE_RESUMED, 238)                  \
    X(HUD_GO, 239)                        \
    X(HUD_PLACE, 240)                     \
    X(PLACE_1ST, 241)                     \
    X(PLACE_2ND, 242)                     \
    X(PLACE_3RD, 243)                     \
    X(PLACE_4TH, 244)                     \
    X(CALLOUT_TRICK, 245)                 \
    X(CALLOUT_DRIFT, 246)                 \
    X(CALLOUT_TAKEDOWN, 247)              \
    X(CALLOUT_SLIPSTREAM, 248)            \
    X(CALLOUT_WRECKED, 249)               \
    X(HUD_YOU, 250)                       \
    X(NET_LOADING, 251)                   \
    X(RENDER_SCALE, 252)                  \
    X(RENDER_SCALE_AUTO, 253)
// A new key goes at the end with the next number, 254 at present, and kStrCount rises with it to
// 255. Inserting one in the middle would shift the index of the keys after it, along with the
// blocks that run parallel to other enums. The compiler rejects a repeated name but accepts a
// repeated number, so the number needs a look by hand.
enum class STR : std::int32_t { CARGAME_STR_KEYS(ENGINE_ENUMERATOR) };

// Number of string keys; the string table has one entry per key.
inline constexpr int kStrCount = 254;

}  // namespace cargame

// These lines stand after the namespace has closed, so each gives its enum's full name. The list
// must be the one the enum was built from, or the table's names would not belong to its values.
ENGINE_ENUM_NAMES_OF(cargame::CarAttributeID, CARGAME_CAR_ATTRIBUTE_IDS);
// Count is in the list and so in the name table too. Code that walks the table to show or choose
// cars has to leave that last entry out.
ENGINE_ENUM_NAMES_OF(cargame::CarID, CARGAME_CAR_IDS);
ENGINE_ENUM_NAMES_OF(cargame::ChestID, CARGAME_CHEST_IDS);
// Each enum has its own table because names repeat between lists. POWER is 0 as a car attribute, 3
// as a currency, 3 as a shop tab and 24 as a string key, so a stored name can be read back only
// when its enum type is known.
ENGINE_ENUM_NAMES_OF(cargame::CurrencyID, CARGAME_CURRENCY_IDS);
ENGINE_ENUM_NAMES_OF(cargame::ItemQualityID, CARGAME_ITEM_QUALITY_IDS);
ENGINE_ENUM_NAMES_OF(cargame::ItemType, CARGAME_ITEM_TYPES);
ENGINE_ENUM_NAMES_OF(cargame::LoadingGuideID, CARGAME_LOADING_GUIDE_IDS);
ENGINE_ENUM_NAMES_OF(cargame::MissionGroup, CARGAME_MISSION_GROUPS);
// An entry's place in this list is not its value: counting from zero, Daily_Finish = 0 is at place
// 1 and Total_Cars = 13 at place 12. Search by value instead of indexing by it.
ENGINE_ENUM_NAMES_OF(cargame::MissionTypeID, CARGAME_MISSION_TYPE_IDS);
ENGINE_ENUM_NAMES_OF(cargame::RankID, CARGAME_RANK_IDS);
ENGINE_ENUM_NAMES_OF(cargame::RoadChunkID, CARGAME_ROAD_CHUNK_IDS);
ENGINE_ENUM_NAMES_OF(cargame::SceneID, CARGAME_SCENE_IDS);
ENGINE_ENUM_NAMES_OF(cargame::ShopID, CARGAME_SHOP_IDS);
// None comes first here, so each entry's place, counted from zero, is its value plus one:
// DailyRacingCount = 17 is at place 18 of 19 entries.
ENGINE_ENUM_NAMES_OF(cargame::StatisticsID, CARGAME_STATISTICS_IDS);
ENGINE_ENUM_NAMES_OF(cargame::LanguageType, CARGAME_LANGUAGE_TYPES);
ENGINE_ENUM_NAMES_OF(cargame::NetType, CARGAME_NET_TYPES);
// The size check below reads this table and so has to come after it. It compares the number of
// entries, 254 for keys 0 to 253, with kStrCount, so a key added without raising the constant
// stops the build.
ENGINE_ENUM_NAMES_OF(cargame::STR, CARGAME_STR_KEYS);

// The string table is indexed by key, so the name table must list every key exactly once, in value order.
static_assert(engine::EnumNames<cargame::STR>::entries.size() == cargame::kStrCount);
