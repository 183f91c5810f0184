#pragma once

#include <string>

namespace cargame {

// Prices of the desktop store as the player reads money where they live.
struct PriceFormat {
    // `amount` of `currency` (an ISO 4217 code such as "USD") written for `locale` ("en_US", "de_DE",
    // "zh_CN"): "$4.99", "4,99 $", "US$4.99". An unknown locale falls back to the root locale's form; an
    // invalid currency code gives the amount with the code after it.
    static std::string Format(double amount, const std::string& currency, const std::string& locale);
    // The player's locale for money: LC_ALL, LC_MONETARY or LANG (without the encoding), or `fallback` when they
    // are unset or name the C locale.
    static std::string PlayerLocale(const std::string& fallback);
};

}  // namespace cargame
