#pragma once

// Enumerations whose values are stored or sent by name (content, save files, server messages, product ids).
// Each such enum has one name table, and every text conversion of it goes through that table: reading and
// writing fields (engine/assets/Reflect.h), EnumToName / EnumFromName, and loops over all named values. Only
// standard headers here, so declaring a named enum costs the headers that include it nothing.

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// The name table of E: `static constexpr std::array<std::pair<E, std::string_view>, N> entries`, in list
// order. Made by ENGINE_ENUM_NAMES_OF below; enums without one are not named.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::entries; };

// Empty for a value without a name.
template <NamedEnum E>
constexpr std::string_view EnumToName(E value) {
    for (const auto& [v, n] : EnumNames<E>::entries)
        if (v == value) return n;
    return {};
}

// Names are case-sensitive; nullopt for a name that is not in the table.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::entries)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace engine

// A named enum is written once, as a value list: a macro that applies its argument X to each enumerator, as
// X(Name) or X(Name, value). The list gives both the enumerators and the name table, so each value's name is
// its enumerator's spelling:
//
//   #define CARGAME_CHEST_IDS(X) X(NONE, 0) X(FREE, 1) X(DAILY, 2)
//   namespace cargame {
//   enum class ChestID : std::int32_t { CARGAME_CHEST_IDS(ENGINE_ENUMERATOR) };
//   }
//   ENGINE_ENUM_NAMES_OF(cargame::ChestID, CARGAME_CHEST_IDS);  // at global scope
//
// An enumerator written after the list (`{ LIST(ENGINE_ENUMERATOR) Count }`) is a value without a name.
#define ENGINE_ENUMERATOR(name, ...) name __VA_OPT__(= __VA_ARGS__),

#define ENGINE_ENUM_NAMES_OF(E, LIST)                                       \
    template <>                                                             \
    struct engine::EnumNames<E> {                                           \
        using Enum = E;                                                     \
        static constexpr std::array entries{LIST(ENGINE_ENUM_NAME_ENTRY_)}; \
    }
#define ENGINE_ENUM_NAME_ENTRY_(name, ...) std::pair<Enum, std::string_view>{Enum::name, #name},
