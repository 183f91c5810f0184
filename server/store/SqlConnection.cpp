/*
 * Reads single values out of SqlRows as a number or as text, converting when the row holds the
 * other kind.
 */
#include "server/store/SqlConnection.h"

#include <charconv>

namespace cargame::server {

int64_t SqlRows::Int(size_t row, size_t column) const {
    const SqlValue& value = rows_.at(row).at(column);
    if (const auto* number = std::get_if<int64_t>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) {
        int64_t number = 0;
        // The whole text must be a number that fits in 64 bits: "42" gives 42, while "42a", "4.0"
        // and an empty text throw.
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
        if (error == std::errc{} && end == text->data() + text->size()) return number;
        throw StoreError("the database returned '" + *text + "' where a whole number belongs");
    }
    throw StoreError("the database returned NULL where a whole number belongs");
}

std::string SqlRows::Text(size_t row, size_t column) const {
    const SqlValue& value = rows_.at(row).at(column);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    // NULL reads as an empty text, so the caller cannot tell the two apart.
    return {};
}

}  // namespace cargame::server
