#pragma once

#include <ostream>

namespace cargame {

// The asset check of the game database: loads "AssetsBundle/Data" with every rule of the loader and prints
// "error: <file>: <list>[<row>]: field '<field>': <problem>" for a broken file. Returns the error count (0 or 1:
// loading stops at the first broken rule).
int CheckGameDB(std::ostream& report);

// One error line for each scene or template the game would load by a name the database (or its enums) gives and
// that the assets folder lacks: the race scenes, the cars' race templates, the road chunks. Returns the count.
int CheckGameDBReferences(std::ostream& report);

// Adds CheckGameDB and CheckGameDBReferences to the checks of `cargame --check-assets` (idempotent). Called by the program's start-up,
// not from a static initialiser: test programs run the engine's asset check on folders without a database.
void RegisterGameDBCheck();

}  // namespace cargame
