/*
 * Checks how CommonItemData turns an item type and a text id into a typed id, and how reward rows
 * are turned into such items. The type decides which enum the id is looked up in, and later which
 * scale and icon the item gets. MakeCommonItem takes type, id, count and quality from a row or
 * fills in what that row kind fixes, and AttachCommonItems does so for a whole list, leaving the
 * result in each row's commonItem. A bad id surfaces as a ContentError when the item is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "foundation/db/RealGameData.h"
#include "foundation/items/CommonItemData.h"
#include "foundation/items/RewardItems.h"

namespace cargame {
namespace {

// Only the id that the type selects is filled in, and the others keep their zero value. Code
// reading an item must therefore look at itemType first, since a zero id does not by itself say
// that it is unset.
TEST(CommonItemDataTest, BuiltFromARowTheIdNamesTheItem) {
    struct Case {
        ItemType type;
        const char* itemID;
        CarID car;
        CurrencyID currency;
        ChestID chest;
    };
    // A fragment and a whole car both resolve to a CarID. The prop row shows that a prop's text is
    // accepted as it is and sets none of the three ids.
    const std::vector<Case> cases = {
        {ItemType::CarFragment, "RAP", CarID::RAP, CurrencyID{}, ChestID{}},
        {ItemType::Car, "YALUJI", CarID::YALUJI, CurrencyID{}, ChestID{}},
        {ItemType::Currency, "GEM", CarID{}, CurrencyID::GEM, ChestID{}},
        {ItemType::Currency, "POWER", CarID{}, CurrencyID::POWER, ChestID{}},
        {ItemType::Chest, "RAINBOW", CarID{}, CurrencyID{}, ChestID::RAINBOW},
        {ItemType::Prop, "whatever a prop is called", CarID{}, CurrencyID{}, ChestID{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemID);
        const CommonItemData item(c.type, c.itemID, ItemQualityID::PURPLE, 25);
        EXPECT_EQ(item.itemType, c.type);
        EXPECT_EQ(item.itemQuality, ItemQualityID::PURPLE);
        EXPECT_EQ(item.count, 25);
        EXPECT_EQ(item.carID, c.car);
        EXPECT_EQ(item.currencyID, c.currency);
        EXPECT_EQ(item.chestID, c.chest);
    }
    // Pins the number behind the name as well, the same 12 that the enum tests expect for RAP.
    EXPECT_EQ(static_cast<int>(CommonItemData(ItemType::CarFragment, "RAP", ItemQualityID::GREEN, 1).carID), 12);
}

TEST(CommonItemDataTest, AnIdThatNamesNoItemIsAContentError) {
    // Covers misspelling, wrong case, names such as Count that stand for no item, and ids that are
    // right for another type: RAP is a car but no currency, GEM a currency but no car.
    const std::vector<std::pair<ItemType, const char*>> bad = {
        {ItemType::Car, "RAPX"},        {ItemType::CarFragment, "Count"}, {ItemType::Currency, "RAP"},
        {ItemType::Currency, "coin"},   {ItemType::Chest, "NONE"},        {ItemType::Chest, ""},
        {ItemType::CarFragment, "GEM"},
    };
    for (const auto& [type, id] : bad) {
        // The exception must come from the constructor itself, so no half-resolved item can be
        // passed on.
        EXPECT_THROW(CommonItemData(type, id, ItemQualityID::GREEN, 1), engine::ContentError)
            << engine::EnumToName(type) << " \"" << id << "\"";
    }
}

// These constructors take a typed id, so no text is looked up. The id's own type picks the item
// type, and the quality is fixed at GREEN.
TEST(CommonItemDataTest, CarAndCurrencyItemsAreGreen) {
    const CommonItemData car(CarID::FUKUA, 1);
    EXPECT_EQ(car.itemType, ItemType::Car);
    EXPECT_EQ(car.itemQuality, ItemQualityID::GREEN);
    EXPECT_EQ(car.carID, CarID::FUKUA);

    const CommonItemData coins(CurrencyID::COIN, 300);
    EXPECT_EQ(coins.itemType, ItemType::Currency);
    EXPECT_EQ(coins.itemQuality, ItemQualityID::GREEN);
    EXPECT_EQ(coins.currencyID, CurrencyID::COIN);
    EXPECT_EQ(coins.count, 300);
    EXPECT_EQ(coins.carID, CarID{});
}

// Fragments are the one kind here with a scale of 0.5. A whole car with the same CarID gets 0.6,
// so the scale depends on the item type and not on the id.
TEST(CommonItemDataTest, SizeScaleByKind) {
    const std::vector<std::pair<CommonItemData, float>> cases = {
        {CommonItemData(ItemType::CarFragment, "QIJI", ItemQualityID::GREEN, 5), 0.5f},
        {CommonItemData(CarID::QIJI, 1), 0.6f},
        {CommonItemData(CurrencyID::GEM, 5), 0.6f},
        {CommonItemData(ItemType::Chest, "GOLD", ItemQualityID::GREEN, 1), 0.6f},
        {CommonItemData(ItemType::Prop, "x", ItemQualityID::GREEN, 1), 0.6f},
    };
    for (const auto& [item, scale] : cases)
        EXPECT_FLOAT_EQ(item.GetSizeScale(), scale) << engine::EnumToName(item.itemType);
}

TEST(CommonItemDataTest, IconsComeFromTheRowsOfTheItemsKind) {
    const auto db = testing::LoadRealGameDB();
    // Searches by id instead of using a fixed row, and takes the expected icon from that row, so
    // reordering the cars or renaming the icon does not break the test.
    const auto carRow =
        std::find_if(db->DBCars.begin(), db->DBCars.end(), [](const DBCar& c) { return c.id == CarID::RAP; });
    ASSERT_NE(carRow, db->DBCars.end());
    // A missing row yields an empty icon, so an empty one here would let the comparisons below
    // pass without proving the lookup.
    ASSERT_FALSE(carRow->icon.empty());
    EXPECT_EQ(CommonItemData(CarID::RAP, 1).GetIcon(*db), carRow->icon);
    // A fragment shows the icon of the car it belongs to.
    EXPECT_EQ(CommonItemData(ItemType::CarFragment, "RAP", ItemQualityID::GREEN, 3).GetIcon(*db), carRow->icon);
    EXPECT_EQ(CommonItemData(CurrencyID::COIN, 1).GetIcon(*db), "icon_coin");
    const auto chestRow =
        std::find_if(db->DBChests.begin(), db->DBChests.end(), [](const DBChest& c) { return c.id == ChestID::GOLD; });
    ASSERT_NE(chestRow, db->DBChests.end());
    EXPECT_EQ(CommonItemData(ItemType::Chest, "GOLD", ItemQualityID::GREEN, 1).GetIcon(*db), chestRow->icon);
    EXPECT_EQ(CommonItemData(ItemType::Prop, "x", ItemQualityID::GREEN, 1).GetIcon(*db), "");
    // A kind the database has no row for shows no sprite rather than failing.
    EXPECT_EQ(CommonItemData(CarID::RAP, 1).GetIcon(GameDB{}), "");
}

// The row kinds differ in what they supply. A chest reward brings its own quality, ranks, missions
// and sign-in rewards come out BLUE, and shop items GREEN. Items are compared by value through the
// returned pointer.
TEST(RewardItemsTest, EachRowKindBuildsItsItemWithItsQuality) {
    DBChestReward chest;
    chest.type = ItemType::CarFragment;
    chest.itemID = "ZHUIBU";
    chest.quality = ItemQualityID::PURPLE;
    chest.count = 14;
    EXPECT_EQ(*MakeCommonItem(chest), CommonItemData(ItemType::CarFragment, "ZHUIBU", ItemQualityID::PURPLE, 14));

    DBRank rank;
    rank.id = RankID::GOLDi;
    rank.gemCount = 40;
    // A rank row has no item type or id to set here, only gemCount, so a count of 40 becomes 40
    // GEM.
    EXPECT_EQ(*MakeCommonItem(rank), CommonItemData(ItemType::Currency, "GEM", ItemQualityID::BLUE, 40));

    DBMission mission;
    mission.rewardType = ItemType::Currency;
    mission.rewardID = "COIN";
    mission.rewardCount = 250;
    EXPECT_EQ(*MakeCommonItem(mission), CommonItemData(ItemType::Currency, "COIN", ItemQualityID::BLUE, 250));

    DBSignReward sign;
    sign.itemType = ItemType::Chest;
    sign.itemID = "EPIC";
    sign.count = 1;
    EXPECT_EQ(*MakeCommonItem(sign), CommonItemData(ItemType::Chest, "EPIC", ItemQualityID::BLUE, 1));

    DBShop shop;
    shop.type = ItemType::Currency;
    shop.itemID = "POWER";
    shop.count = 60;
    EXPECT_EQ(*MakeCommonItem(shop), CommonItemData(ItemType::Currency, "POWER", ItemQualityID::GREEN, 60));

    // Reuses the valid shop row with only the id spoiled, so the id alone must cause the error.
    shop.itemID = "POWERX";
    EXPECT_THROW(MakeCommonItem(shop), engine::ContentError);
}

TEST(RewardItemsTest, EveryRewardRowOfTheShippedDatabaseBuildsItsItem) {
    // Not const, because AttachCommonItems stores the built items in the rows themselves.
    auto db = testing::LoadRealGameDB();
    // One bad id in a list makes its call throw, and the fatal assertion stops the test before the
    // loops read commonItem.
    ASSERT_NO_THROW(AttachCommonItems(db->DBChestRewards));
    ASSERT_NO_THROW(AttachCommonItems(db->DBRanks));
    ASSERT_NO_THROW(AttachCommonItems(db->DBMissions));
    ASSERT_NO_THROW(AttachCommonItems(db->DBSignRewards));
    ASSERT_NO_THROW(AttachCommonItems(db->DBShopItems));
    for (const DBChestReward& row : db->DBChestRewards) {
        ASSERT_NE(row.commonItem, nullptr);
        EXPECT_EQ(row.commonItem->itemType, row.type);
        EXPECT_EQ(row.commonItem->itemQuality, row.quality);
        EXPECT_EQ(row.commonItem->count, row.count);
    }
    for (const DBRank& row : db->DBRanks) {
        ASSERT_NE(row.commonItem, nullptr);
        EXPECT_EQ(row.commonItem->currencyID, CurrencyID::GEM);
        EXPECT_EQ(row.commonItem->count, row.gemCount);
    }
    // Shop and sign-in rows are checked only for the quality their kind fixes: GREEN for one, BLUE
    // for the other.
    for (const DBShop& row : db->DBShopItems) EXPECT_EQ(row.commonItem->itemQuality, ItemQualityID::GREEN);
    for (const DBSignReward& row : db->DBSignRewards) EXPECT_EQ(row.commonItem->itemQuality, ItemQualityID::BLUE);
}

}  // namespace
}  // namespace cargame
