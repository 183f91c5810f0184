#pragma once

#include <string>
#include <string_view>

#include "engine/assets/Reflect.h"

namespace engine::detail {

// The error location of one field under `where` ("...: Wheel" -> "...: Wheel: field 'radius'").
std::string FieldWhere(std::string_view where, std::string_view field);
// The message for a key that names no field of the type, listing the fields it has.
std::string UnknownFieldMessage(const FieldList& list, std::string_view typeName);

}  // namespace engine::detail
