/*
 * Turns the text id of a database row into a typed reward item, and finds the icon and scale the
 * item is drawn with. The row constructor picks the enum by item kind and fills just the id field
 * of that kind; the icon lookup switches on the same kind to read that field back. A kind added to
 * one switch therefore needs a matching case in the other.
 */
#include "foundation/items/CommonItemData.h"

#include <algorithm>
#include <string>

#include "engine/assets/Reflect.h"
#include "foundation/db/GameDB.h"

namespace cargame {

namespace {

// The value an item id names; the NONE and Count placeholders name no item (the database loader agrees).
template <class E>
E ItemIdOf(ItemType type, std::string_view itemID) {
    // Checked first because the dereference below relies on it: an id that passes must also be a
    // value name of `E`, so a caller has to pair the item type with its own enum.
    if (!IsValidItemID(type, itemID)) {
        throw engine::ContentError("reward item: \"" + std::string(itemID) + "\" is not a " +
                                   std::string(engine::EnumToName(type)) + " id");
    }
    return *engine::EnumFromName<E>(itemID);
}

// Linear search; the pointer aims into `rows` and holds only while that vector is not changed.
template <class Row, class Id>
const Row* FindRow(const std::vector<Row>& rows, Id id) {
    const auto it = std::find_if(rows.begin(), rows.end(), [id](const Row& row) { return row.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

template <class Row>
std::string IconOf(const Row* row) {
    return row ? row->icon : std::string();
}

}  // namespace

CommonItemData::CommonItemData(ItemType itemType, std::string_view itemID, ItemQualityID quality, int count)
    : itemType(itemType), itemQuality(quality), count(count) {
    switch (itemType) {
        case ItemType::Car:
        case ItemType::CarFragment:
            carID = ItemIdOf<CarID>(itemType, itemID);
            break;
        case ItemType::Currency:
            currencyID = ItemIdOf<CurrencyID>(itemType, itemID);
            break;
        case ItemType::Chest:
            chestID = ItemIdOf<ChestID>(itemType, itemID);
            break;
        case ItemType::Prop:
            break;
    }
}

CommonItemData::CommonItemData(CarID carID, int count) : itemType(ItemType::Car), count(count), carID(carID) {}

CommonItemData::CommonItemData(CurrencyID currencyID, int count)
    : itemType(ItemType::Currency), count(count), currencyID(currencyID) {}

std::string CommonItemData::GetIcon(const GameDB& db) const {
    switch (itemType) {
        case ItemType::Car:
        case ItemType::CarFragment:
            return IconOf(FindRow(db.DBCars, carID));
        case ItemType::Currency:
            return IconOf(FindRow(db.DBCurrencys, currencyID));
        case ItemType::Chest:
            return IconOf(FindRow(db.DBChests, chestID));
        case ItemType::Prop:
            break;
    }
    return {};
}

float CommonItemData::GetSizeScale() const {
    return itemType == ItemType::CarFragment ? 0.5f : 0.6f;
}

}  // namespace cargame
