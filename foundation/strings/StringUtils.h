#pragma once

#include <string>

namespace cargame {

// Integer texts for the interface, written into a caller's buffer so counters redrawn every frame reuse it.
class StringUtils {
public:
    static constexpr int MILLISECONDS_IN_SECOND = 1000;
    static constexpr int SECONDS_IN_MINUTE = 60;
    static constexpr int MINUTES_IN_HOUR = 60;
    static constexpr int MAX_TIME_DECIMALS = 3;

    // Replaces `destination` with `number` in decimal, a leading "-" when negative; with `digitGrouping` a ","
    // separates each group of three digits (1234567 -> "1,234,567").
    static void intToSDKString(int number, bool digitGrouping, std::string& destination);
    // The grouped form, as the top bar shows coin and gem balances (-5000 -> "-5,000").
    static void moneyToSDKString(int number, std::string& destination);
    static std::string moneyToSDKString(int number);
};

}  // namespace cargame
