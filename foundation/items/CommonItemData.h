#pragma once

#include <string>
#include <string_view>

#include "foundation/db/Enums.h"

namespace cargame {

class GameDB;

// One reward or purchase the player can receive: a car, an amount of a currency, fragments of a car, a chest
// or a prop. The reward rows of the game database each carry one, built when their service is created and
// shared read-only afterwards; GameData::AddCommonItem adds one to the player's state.
//
// Fields that do not apply to the item's kind stay at their zero value.
struct CommonItemData {
    ItemType itemType = ItemType::Prop;
    ItemQualityID itemQuality = ItemQualityID::GREEN;  // shown with the item
    int count = 0;                                     // currency amount or fragments; ignored for a car
    CarID carID{};                                     // Car and CarFragment
    CurrencyID currencyID{};                           // Currency
    ChestID chestID{};                                 // Chest

    CommonItemData() = default;
    // From a database row: `itemID` is the value name of a CarID (Car, CarFragment), CurrencyID (Currency) or
    // ChestID (Chest); any text for Prop. A name that names no item throws engine::ContentError.
    CommonItemData(ItemType itemType, std::string_view itemID, ItemQualityID quality, int count);
    // A Car item, quality GREEN.
    CommonItemData(CarID carID, int count);
    // A Currency item, quality GREEN.
    CommonItemData(CurrencyID currencyID, int count);

    // Name of the item's sprite: the car's icon for Car and CarFragment, the currency's for Currency, the
    // chest's for Chest; empty for Prop and for an id the database has no row for. The sprite manager of the
    // screens turns the name into a sprite.
    std::string GetIcon(const GameDB& db) const;
    // Display scale of the item's icon: 0.5 for fragments, 0.6 for every other kind.
    float GetSizeScale() const;

    friend bool operator==(const CommonItemData&, const CommonItemData&) = default;
};

}  // namespace cargame
