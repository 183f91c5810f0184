#pragma once

#include <ostream>

namespace cargame {

// The asset check of the game database: loads "AssetsBundle/Data" with every rule of the loader and prints
// "error: <file>: <list>[<row>]: field '<field>': <problem>" for a broken file (loading stops at the first broken
// rule), then one line for each scene or template the game would load by a name the database gives and cannot
// find. Returns the error count.
int CheckGameDB(std::ostream& report);

// Adds CheckGameDB to the checks of `cargame --check-assets` (idempotent). Called by the program's start-up,
// not from a static initialiser: test programs run the engine's asset check on folders without a database.
void RegisterGameDBCheck();

}  // namespace cargame
