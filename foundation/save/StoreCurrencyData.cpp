/*
 * Holds the player's balances in an ordered map from currency to a 32-bit amount. Init fills in a
 * new player's amounts, and a Load after it overlays the stored ones. AddCurrency and
 * ConsumeCurrency both go through SetCurrencyValue, which checks the id and marks the record.
 */
#include "foundation/save/StoreCurrencyData.h"

#include "engine/core/Log.h"
#include "foundation/save/BinaryWriter.h"
#include "foundation/save/StoreFields.h"

namespace cargame {

StoreCurrencyData::StoreCurrencyData(const StoreSettings& settings)
    : StoreData("CurrencyData"),
      initialCoin(settings.initialCoin),
      initialGem(settings.initialGem),
      initialPower(settings.initialPower),
      moreCurrencies(settings.moreCurrencies) {}

void StoreCurrencyData::Init() {
    // The factor applies to coins and gems, not to power. The product is taken in 64 bits and then
    // clamped: 500 coins become 50000, while 30000000 would give 3000000000 and are stored as
    // 2147483647.
    const int factor = moreCurrencies ? MORE_CURRENCIES_FACTOR : 1;
    currencyValue.Clear();
    currencyValue.Set(CurrencyID::COIN, store::SaturatingAdd(0, int64_t{initialCoin} * factor));
    currencyValue.Set(CurrencyID::GEM, store::SaturatingAdd(0, int64_t{initialGem} * factor));
    currencyValue.Set(CurrencyID::POWER, initialPower);
    currencyValue.Set(CurrencyID::CUP, 0);
    SetDirty();
}

void StoreCurrencyData::DoLoad(BinaryReader& reader) {
    // Starting from a copy of the current map lets a currency that is absent from the file keep
    // its amount from Init.
    OrderedMap<CurrencyID, int> loaded = currencyValue;
    const int32_t count = reader.ReadCount(8);
    for (int32_t i = 0; i < count; ++i) {
        const auto id = store::ReadEnum<CurrencyID>(reader, "CurrencyID");
        loaded.Set(id, reader.ReadInt());
    }
    currencyValue = std::move(loaded);
}

void StoreCurrencyData::DoSave(BinaryWriter& writer) const {
    writer.WriteInt(static_cast<int32_t>(currencyValue.Size()));
    for (const auto& [id, amount] : currencyValue) {
        writer.WriteInt(static_cast<int32_t>(id));
        writer.WriteInt(amount);
    }
}

int StoreCurrencyData::GetCurrencyValue(CurrencyID id) const {
    return currencyValue.ValueOr(id, 0);
}

void StoreCurrencyData::SetCurrencyValue(CurrencyID id, int value) {
    // An id that ReadEnum refuses must not get in, or the next Load would treat the whole file as
    // damaged.
    if (!store::IsStorable(id)) {
        engine::Log::Error("SetCurrencyValue: unknown currency " + std::to_string(static_cast<int>(id)));
        return;
    }
    currencyValue.Set(id, value);
    SetDirty();
}

void StoreCurrencyData::AddCurrency(CurrencyID id, int count) {
    SetCurrencyValue(id, store::SaturatingAdd(GetCurrencyValue(id), count));
}

void StoreCurrencyData::ConsumeCurrency(CurrencyID id, int count) {
    // The count is widened before it is negated, because the negative of the smallest int does not
    // fit in an int.
    SetCurrencyValue(id, store::SaturatingAdd(GetCurrencyValue(id), -int64_t{count}));
}

}  // namespace cargame
