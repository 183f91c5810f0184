/*
 * Binds the table of SDL functions by name at run time. Load reports failure as null, while Get
 * ends the process, so its callers need no check.
 */
#include "engine/os/SdlLibrary.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/os/SharedLibrary.h"

namespace engine {

const SdlLibrary* SdlLibrary::Load(std::string* error) {
    return LoadSharedLibrary<SdlLibrary>(
        "libSDL2-2.0.so.0", CARGAME_SHARED_LIBRARY_BINDER(SdlLibrary, "SDL_", CARGAME_SDL_FUNCTIONS), error);
}

const SdlLibrary& SdlLibrary::Get() {
    std::string error;
    // After the first call this only returns the kept result.
    const SdlLibrary* library = Load(&error);
    if (!library) {
        Log::Error("SDL is used before it was loaded: " + error);
        std::abort();
    }
    return *library;
}

}  // namespace engine
