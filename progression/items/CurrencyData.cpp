/*
 * Serves currency rows by id from its own copy of the table, and answers affordability from the
 * live player state. The icon, text sprite and name getters all go through GetCurrencyByID, so
 * they share its error for an id without a row. Balances are asked of `data` on each call and
 * never cached.
 */
#include "progression/items/CurrencyData.h"

#include <string>

#include "engine/assets/Reflect.h"
#include "foundation/db/GameDB.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"

namespace cargame {

CurrencyData::CurrencyData(const GameDB& db, const GameData& data)
    : dbCurrencys(db.DBCurrencys), currencyCount(static_cast<int>(db.DBCurrencys.size())), data(data) {
    // In list order, so a repeated id keeps its last row (the loader rejects repeats anyway).
    for (const DBCurrency& row : dbCurrencys) currencyMap[row.id] = row;
}

const DBCurrency& CurrencyData::GetCurrencyByID(CurrencyID id) const {
    const auto it = currencyMap.find(id);
    if (it == currencyMap.end()) {
        // An id value without an enum name gives an empty string, so the message falls back to its
        // number.
        const std::string_view name = engine::EnumToName(id);
        throw engine::ContentError("DBCurrencys: no row for currency " +
                                   (name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name)));
    }
    return it->second;
}

const std::string& CurrencyData::GetIcon(CurrencyID id) const {
    return GetCurrencyByID(id).icon;
}

const std::string& CurrencyData::GetCurrencyTextSprite(CurrencyID id) const {
    return GetCurrencyByID(id).textsprite;
}

std::string CurrencyData::GetCurrencyName(CurrencyID id) const {
    return StrData::GetStr(GetCurrencyByID(id).name);
}

bool CurrencyData::IsEnough(CurrencyID id, int price) const {
    // A balance equal to the price is enough: 50 gems cover a price of 50.
    return data.GetCurrency(id) >= price;
}

}  // namespace cargame
