/*
 * Writes an amount as money text with ICU's currency formatter and falls back to the plain number
 * and code when ICU gives no usable result. PlayerLocale reads a locale name from the environment
 * in the form Format accepts.
 */
#include "platform/purchase/PriceFormat.h"

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace cargame {

std::string PriceFormat::Format(double amount, const std::string& currency, const std::string& locale) {
    // The fourth element stays zero and ends the code for ICU. The loop stops at the first
    // character outside A to Z, so "usd" is refused at index 0.
    std::array<UChar, 4> code{};
    bool validCode = currency.size() == 3;
    for (size_t i = 0; validCode && i < 3; ++i) {
        const char c = currency[i];
        validCode = c >= 'A' && c <= 'Z';
        code[i] = static_cast<UChar>(c);
    }
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format =
        validCode ? unum_open(UNUM_CURRENCY, nullptr, 0, locale.c_str(), nullptr, &status) : nullptr;
    if (format && U_SUCCESS(status)) {
        std::array<UChar, 64> text{};
        // A text longer than the 64 units of the buffer sets a failing status, which leads to the
        // plain form below.
        const int32_t length =
            unum_formatDoubleCurrency(format, amount, code.data(), text.data(), text.size(), nullptr, &status);
        unum_close(format);
        if (U_SUCCESS(status) && length > 0) {
            std::array<char, 256> utf8{};
            int32_t written = 0;
            u_strToUTF8(utf8.data(), utf8.size(), &written, text.data(), length, &status);
            if (U_SUCCESS(status)) return std::string(utf8.data(), static_cast<size_t>(written));
        }
    } else if (format) {
        unum_close(format);
    }
    std::array<char, 64> plain{};
    // For example, 4.5 with the code "usd" gives "4.50 usd".
    std::snprintf(plain.data(), plain.size(), "%.2f %s", amount, currency.c_str());
    return plain.data();
}

std::string PriceFormat::PlayerLocale(const std::string& fallback) {
    for (const char* variable : {"LC_ALL", "LC_MONETARY", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is not empty decides: LC_ALL=C gives the fallback even when LANG
        // names a real locale.
        if (!value || !*value) continue;
        std::string name(value);
        // "de_DE.UTF-8" and "de_DE@euro" both become "de_DE".
        if (const size_t cut = name.find_first_of(".@"); cut != std::string::npos) name.resize(cut);
        if (name.empty() || name == "C" || name == "POSIX") return fallback;
        return name;
    }
    return fallback;
}

}  // namespace cargame
