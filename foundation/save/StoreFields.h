#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/Reflect.h"
#include "engine/core/Clock.h"
#include "foundation/db/Enums.h"
#include "foundation/save/BinaryReader.h"
#include "foundation/save/SaveFormatError.h"

// Field rules shared by the save records. What a record accepts from a file and what its setters accept is
// the same set of values, so everything the game writes it can read back, and a value that would break a
// later lookup (an unknown car, a date that does not parse) never gets in.
namespace cargame::store {

template <class E>
bool IsStorable(E value) {
    if constexpr (std::is_same_v<E, CarID>) {
        return value >= CarID::XIEYANG && value < CarID::Count;
    } else if constexpr (std::is_same_v<E, RankID>) {
        return value >= RankID::NONE && value < RankID::Count;
    } else {
        return !engine::EnumToName(value).empty();
    }
}

template <class E>
E ReadEnum(BinaryReader& reader, std::string_view field) {
    const size_t at = reader.Position();
    const auto value = static_cast<E>(reader.ReadInt());
    if (!IsStorable(value)) {
        throw SaveFormatError("unknown " + std::string(field) + " " + std::to_string(static_cast<int32_t>(value)) +
                              " at byte " + std::to_string(at));
    }
    return value;
}

// A stored date-time text: the form engine::DateTime::ToString writes, or empty for "no mark yet".
inline bool IsDateTimeText(std::string_view text) {
    return text.empty() || engine::DateTime::Parse(text).has_value();
}

inline std::string ReadDateTimeText(BinaryReader& reader, std::string_view field) {
    const size_t at = reader.Position();
    std::string text = reader.ReadString();
    if (!IsDateTimeText(text)) {
        throw SaveFormatError(std::string(field) + " at byte " + std::to_string(at) + " is not a date-time: \"" + text +
                              "\"");
    }
    return text;
}

// The stored mark, or now for a mark that was never set.
inline engine::DateTime ParseDateTimeText(std::string_view text) {
    return engine::DateTime::Parse(text).value_or(engine::Clock::Now());
}

// Balances and counters are 32-bit on disk; a sum past the range stops at its end instead of wrapping.
inline int32_t SaturatingAdd(int32_t value, int64_t delta) {
    const int64_t sum = static_cast<int64_t>(value) + delta;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace cargame::store
