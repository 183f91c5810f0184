/*
 * Runs one shared table of integers through the plain, grouped and money conversions, so that all
 * three are held to the same boundary values and signs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/strings/StringUtils.h"

namespace cargame {
namespace {

struct NumberCase {
    int number;
    std::string grouped;
    std::string plain;
};

const std::vector<NumberCase>& NumberCases() {
    // The cases sit on both sides of each new comma, such as 999 and 1,000, and repeat this below
    // zero, where no comma may follow the minus sign. INT_MIN matters because its positive
    // counterpart does not fit in an int.
    static const std::vector<NumberCase> cases = {
        {0, "0", "0"},
        {7, "7", "7"},
        {999, "999", "999"},
        {1000, "1,000", "1000"},
        {1001, "1,001", "1001"},
        {10203, "10,203", "10203"},
        {100000, "100,000", "100000"},
        {999999, "999,999", "999999"},
        {1000000, "1,000,000", "1000000"},
        {1234567, "1,234,567", "1234567"},
        {1000000000, "1,000,000,000", "1000000000"},
        {INT_MAX, "2,147,483,647", "2147483647"},
        {-1, "-1", "-1"},
        {-999, "-999", "-999"},
        {-1000, "-1,000", "-1000"},
        {-5000, "-5,000", "-5000"},
        {-1234567, "-1,234,567", "-1234567"},
        {INT_MIN, "-2,147,483,648", "-2147483648"},
    };
    return cases;
}

TEST(StringUtilsTest, IntegerTextWithAndWithoutGrouping) {
    for (const NumberCase& c : NumberCases()) {
        // Starts with other text, so a conversion that appended instead of replacing would fail.
        std::string text = "old content";
        StringUtils::intToSDKString(c.number, true, text);
        EXPECT_EQ(text, c.grouped) << c.number;
        StringUtils::intToSDKString(c.number, false, text);
        EXPECT_EQ(text, c.plain) << c.number;
    }
}

TEST(StringUtilsTest, MoneyIsTheGroupedForm) {
    for (const NumberCase& c : NumberCases()) {
        std::string text = "12345";
        StringUtils::moneyToSDKString(c.number, text);
        EXPECT_EQ(text, c.grouped) << c.number;
        // The returning overload must agree with the one that writes into a given string.
        EXPECT_EQ(StringUtils::moneyToSDKString(c.number), c.grouped) << c.number;
    }
}

}  // namespace
}  // namespace cargame
