#pragma once

#include <ostream>

namespace cargame {

// The table of the objects the screens look up by path in the interface templates, under the assets folder.
// The interface generators in tools/ write it, and frontend/core/UIPaths.h from it.
inline constexpr const char* kUIPathsTable = "UI/Screens.paths.json";

// The asset check of that table: every path in it must name an object of its template (nested templates and
// overrides applied). Prints "error: <template file>: <object path>: no such object (ui::<Screen>::<Name>)" for
// each one that does not, and returns the error count.
int CheckUIPaths(std::ostream& report);

// Adds CheckUIPaths to the checks of `cargame --check-assets` (idempotent). Called by the program's start-up,
// as RegisterGameDBCheck is, so test programs can check folders without the table.
void RegisterUIPathsCheck();

}  // namespace cargame
