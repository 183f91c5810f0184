/*
 * Checks how a price is written for a currency and locale, and which locale is picked from the
 * environment. The first test calls Format with fixed locales and needs no setup. The second sets
 * the locale variables through LocaleEnvironment, which restores them after each case, and asks
 * PlayerLocale with zh_CN as the fallback.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/purchase/PriceFormat.h"

namespace cargame::testing {
namespace {

TEST(PriceFormatTest, AnAmountIsWrittenAsThePlayerReadsMoney) {
    struct Case {
        double amount;
        const char* currency;
        const char* locale;
        std::string expected;
    };
    // The locale decides the sign, its place and the separators, the currency the decimals: yen
    // has none, and the dollar is US$ for a Chinese reader. The German price has a no-break space
    // before the euro sign.
    const Case cases[] = {
        {4.99, "USD", "en_US", "$4.99"},
        {4.99, "EUR", "de_DE", "4,99\u00a0\u20ac"},
        {0.99, "USD", "zh_CN", "US$0.99"},
        {1299.5, "USD", "en_US", "$1,299.50"},
        {480, "JPY", "en_US", "\u00a5480"},
        {4.99, "usd", "en_US", "4.99 usd"},  // not a currency code: the amount and the code as written
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceFormat::Format(c.amount, c.currency, c.locale), c.expected) << c.currency << " " << c.locale;
}

// Sets the locale variables for one case and puts the previous values back.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* all, const char* monetary, const char* lang) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // Saved before anything is changed, in the order of kNames, which the destructor
            // relies on. An unset variable is kept as nullopt, apart from one set to an empty
            // string.
            kept_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        Set("LC_ALL", all);
        Set("LC_MONETARY", monetary);
        Set("LANG", lang);
    }
    ~LocaleEnvironment() {
        for (size_t i = 0; i < kept_.size(); ++i) Set(kNames[i], kept_[i] ? kept_[i]->c_str() : nullptr);
    }

private:
    // Null removes the variable, so a case can test its absence and the destructor can bring that
    // absence back.
    static void Set(const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MONETARY", "LANG"};
    std::vector<std::optional<std::string>> kept_;
};

TEST(PriceFormatTest, ThePlayersLocaleComesFromTheEnvironmentWithoutItsEncoding) {
    struct Case {
        const char* all;
        const char* monetary;
        const char* lang;
        std::string expected;
    };
    // LC_ALL beats LC_MONETARY, which beats LANG, and everything from the dot on is cut off. A C
    // in LC_ALL still wins over de_DE below it, so the result is the fallback and not German.
    const Case cases[] = {
        {nullptr, "de_DE.UTF-8", "en_GB.UTF-8", "de_DE"},
        {"fr_FR.UTF-8@euro", "de_DE.UTF-8", "en_GB.UTF-8", "fr_FR"},
        {nullptr, nullptr, "en_GB.UTF-8", "en_GB"},
        {"C", "de_DE.UTF-8", nullptr, "zh_CN"},  // everything in the C locale: the game's language decides
        {nullptr, nullptr, "C.UTF-8", "zh_CN"},
        {nullptr, nullptr, nullptr, "zh_CN"},
    };
    for (const Case& c : cases) {
        // Needs its name: an unnamed temporary would put the old values back before PlayerLocale
        // is called.
        const LocaleEnvironment environment(c.all, c.monetary, c.lang);
        EXPECT_EQ(PriceFormat::PlayerLocale("zh_CN"), c.expected)
            << (c.all ? c.all : "-") << " " << (c.monetary ? c.monetary : "-") << " " << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace cargame::testing
