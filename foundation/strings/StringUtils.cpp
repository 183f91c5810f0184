/*
 * Turns an int into decimal text by walking the places from billions down to ones; the money
 * overloads only switch grouping on.
 */
#include "foundation/strings/StringUtils.h"

#include <cstdint>

namespace cargame {

void StringUtils::intToSDKString(int number, bool digitGrouping, std::string& destination) {
    destination.clear();
    if (number == 0) {
        destination.push_back('0');
        return;
    }
    // 64 bits: the absolute value of the lowest int does not fit in an int.
    std::int64_t rest = number < 0 ? -static_cast<std::int64_t>(number) : number;
    bool writing = false;
    int place = 9;
    for (std::int64_t unit = 1000000000; unit > 0; unit /= 10, --place) {
        const auto digit = static_cast<int>(rest / unit);
        rest %= unit;
        if (!writing && digit == 0) continue;
        if (!writing && number < 0) destination.push_back('-');
        writing = true;
        destination.push_back(static_cast<char>('0' + digit));
        // place is the power of ten just written, so a comma follows places 9, 6 and 3 but not the
        // last digit: 1234567 starts at place 6 and grows as "1,", then "1,234,", then
        // "1,234,567".
        if (digitGrouping && place > 0 && place % 3 == 0) destination.push_back(',');
    }
}

void StringUtils::moneyToSDKString(int number, std::string& destination) {
    intToSDKString(number, true, destination);
}

std::string StringUtils::moneyToSDKString(int number) {
    std::string text;
    moneyToSDKString(number, text);
    return text;
}

}  // namespace cargame
