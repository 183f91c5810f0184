#pragma once

#include <mutex>
#include <string>

namespace engine {

// A system library opened while the program runs (dlopen) rather than when it starts, so a program that never
// opens a window or a sound device never loads the window system, GL or sound libraries and what they pull in.
// Once open a library stays loaded until the process ends (they keep threads and exit handlers of their own).
// Null (with `error`) when it cannot be found or loaded.
void* OpenSharedLibrary(const char* soname, std::string* error);
// The address of `name` in `library`, or null.
void* FindSharedSymbol(void* library, const char* name);

// Points `function` at `name` in `library`; the first name the library lacks is kept in `missing` (a library
// older than the one the program was built against).
template <typename Function>
void BindSharedSymbol(void* library, Function*& function, const std::string& name, std::string& missing) {
    function = reinterpret_cast<Function*>(FindSharedSymbol(library, name.c_str()));
    if (!function && missing.empty()) missing = name;
}

// The binder LoadSharedLibrary takes for a table whose members FUNCTIONS lists (an X-macro of names), each found in
// the library as `prefix` followed by its name: CARGAME_SHARED_LIBRARY_BINDER(SdlLibrary, "SDL_", SDL_LIST).
#define CARGAME_BIND_SHARED_SYMBOL(name) ::engine::BindSharedSymbol(library, table.name, prefix + #name, missing);
#define CARGAME_SHARED_LIBRARY_BINDER(Table, prefixText, FUNCTIONS)        \
    [](void* library, Table& table, std::string& missing) {                \
        const std::string prefix = prefixText;                             \
        FUNCTIONS(CARGAME_BIND_SHARED_SYMBOL)                              \
    }

// A table of functions bound from `soname` once per process by `bind(library, table, missing)` (see
// CARGAME_SHARED_LIBRARY_BINDER). Null (with `error`) when the library cannot be loaded or lacks a function; a
// failure is kept, so later calls give the same answer without trying again. Each table type has one.
template <typename Table, typename Bind>
const Table* LoadSharedLibrary(const char* soname, Bind bind, std::string* error) {
    static Table table;
    static bool ok = false;
    static std::string failure;
    static std::once_flag once;
    std::call_once(once, [&] {
        void* library = OpenSharedLibrary(soname, &failure);
        if (!library) return;
        std::string missing;
        bind(library, table, missing);
        if (!missing.empty()) {
            failure = std::string(soname) + " has no " + missing;
            return;
        }
        ok = true;
    });
    if (!ok && error) *error = failure;
    return ok ? &table : nullptr;
}

}  // namespace engine
