#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/db/Enums.h"
#include "foundation/db/Rows.h"

namespace cargame {

class GameDB;
class GameData;

// The currency catalogue of the game database, and whether the player can afford a price.
class CurrencyData {
public:
    // Reads the DBCurrencys rows; `data` answers the balances asked by IsEnough and must outlive this object.
    CurrencyData(const GameDB& db, const GameData& data);

    int GetCurrencyCount() const { return currencyCount; }
    // The row of `id`; an id without a row throws engine::ContentError.
    const DBCurrency& GetCurrencyByID(CurrencyID id) const;
    // Name of the currency's sprite (the row's `icon`).
    const std::string& GetIcon(CurrencyID id) const;
    // The row's inline text sprite.
    const std::string& GetCurrencyTextSprite(CurrencyID id) const;
    // The localised name of the currency.
    std::string GetCurrencyName(CurrencyID id) const;
    // The player's balance of `id` is at least `price`.
    bool IsEnough(CurrencyID id, int price) const;

private:
    std::vector<DBCurrency> dbCurrencys;
    std::map<CurrencyID, DBCurrency> currencyMap;
    int currencyCount = 0;
    const GameData& data;
};

}  // namespace cargame
