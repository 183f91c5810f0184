#include "engine/os/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

void* OpenSharedLibrary(const char* soname, std::string* error) {
    // RTLD_GLOBAL: libraries opened later (SDL_mixer over SDL) find the symbols of the ones opened before.
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_GLOBAL);
    if (!library && error) {
        const char* why = ::dlerror();
        *error = "cannot load " + std::string(soname) + (why ? std::string(": ") + why : std::string());
    }
    return library;
}

void* FindSharedSymbol(void* library, const char* name) { return library ? ::dlsym(library, name) : nullptr; }

}  // namespace engine
