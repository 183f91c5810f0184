#pragma once

#include "foundation/db/Enums.h"
#include "foundation/save/OrderedMap.h"
#include "foundation/save/StoreData.h"
#include "foundation/save/StoreSettings.h"

namespace cargame {

// The player's balances: coins, gems, power (energy) and cups. File "CurrencyData".
// Layout: version; int n; n × (int CurrencyID, int amount).
class StoreCurrencyData : public StoreData {
public:
    static constexpr int MORE_CURRENCIES_FACTOR = 100;

    explicit StoreCurrencyData(const StoreSettings& settings = {});

    // COIN, GEM, POWER, CUP in that order; marks the record.
    void Init() override;
    void DoLoad(BinaryReader& reader) override;
    void DoSave(BinaryWriter& writer) const override;

    // 0 for a currency that was never stored.
    int GetCurrencyValue(CurrencyID id) const;
    // Adds or replaces; marks. Nothing clamps: callers check the balance before they spend.
    void SetCurrencyValue(CurrencyID id, int value);
    void AddCurrency(CurrencyID id, int count);
    void ConsumeCurrency(CurrencyID id, int count);

    const OrderedMap<CurrencyID, int>& Entries() const { return currencyValue; }

private:
    int initialCoin;
    int initialGem;
    int initialPower;
    bool moreCurrencies;
    OrderedMap<CurrencyID, int> currencyValue;
};

}  // namespace cargame
