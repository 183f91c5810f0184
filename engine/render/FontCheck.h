#pragma once

namespace engine {

// Adds to `cargame --check-assets` (idempotent) a check that every text names a font family the font library
// knows and that is installed: an unknown one draws nothing at all.
void RegisterFontCheck();

}  // namespace engine
