/*
 * Maps resource paths to files under one root folder, runs the loader registered for the asset
 * type and shares the results through a cache. A request looks up the type's loader, strips the
 * path to its plain form, tries the cache, then searches the disk and stores what was loaded. The
 * tables live in a single State behind one mutex, which is released before files are searched or a
 * loader runs. A type's loader must be registered before its assets are requested.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The order of the extensions is their priority: Find takes the first one that has a file.
struct Loader {
    std::vector<std::string> extensions;  // with the dot: ".json"
    Resources::LoaderFn fn;
};

// The type is part of the key, so the same path loaded as two asset types gives two entries.
struct CacheKey {
    std::type_index type;
    std::string path;
    bool operator<(const CacheKey& o) const { return type != o.type ? type < o.type : path < o.path; }
};

// `mutex` guards the other members; code in this file copies what it needs before unlocking.
struct State {
    std::mutex mutex;
    std::filesystem::path root;
    // Kept apart from `root` because an empty root is a possible search result, and it must not
    // trigger a new search on each call.
    bool rootSet = false;
    std::unordered_map<std::type_index, Loader> loaders;
    // Strong references: a cached asset stays alive after its last user drops it, until the cache
    // is cleared. Load casts the void pointer back to the type in the key.
    std::map<CacheKey, std::shared_ptr<void>> cache;
};

// Built on the first call, so loaders can be registered during static initialisation, whatever the
// order of the source files.
State& S() {
    static State state;
    return state;
}

// Under the lock: the root, chosen on first use when nobody set one.
const std::filesystem::path& RootLocked(State& s) {
    if (!s.rootSet) {
        std::error_code ec;
        // On Linux this link names the running program. If it cannot be read, an empty path is
        // passed on and the folders near the executable are skipped.
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        s.root = Resources::FindDefaultRoot(ec ? std::filesystem::path() : exe);
        s.rootSet = true;
    }
    return s.root;
}

// "Cars/Car01", "/Cars/Car01" and "Cars/Car01.json" all name the same resource.
std::string Normalize(std::string_view path, const Loader& loader) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (path.size() >= 2 && path.substr(0, 2) == "./") path.remove_prefix(2);
    for (const std::string& ext : loader.extensions) {
        // At most one extension is removed, the first that matches, and something must remain
        // before it: "Cars/Car01.json" becomes "Cars/Car01", but a bare ".json" stays.
        if (path.size() > ext.size() && path.substr(path.size() - ext.size()) == ext) {
            path.remove_suffix(ext.size());
            break;
        }
    }
    return std::string(path);
}

std::optional<std::filesystem::path> Find(const std::filesystem::path& root, const std::string& path,
                                          const Loader& loader) {
    if (root.empty() || path.empty()) return std::nullopt;
    for (const std::string& ext : loader.extensions) {
        std::filesystem::path file = root / (path + ext);
        std::error_code ec;
        // The error_code overload makes a missing or unreachable file count as not found instead
        // of throwing.
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

bool IsDirectory(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.root = std::move(root);
    s.rootSet = true;
    // Cached assets came from the old folder.
    s.cache.clear();
}

std::filesystem::path Resources::Root() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The return value is copied while the lock is still held, so a later SetRoot cannot change it
    // under the caller.
    return RootLocked(s);
}

// Must not take the state's mutex: RootLocked calls this with it held, and the mutex is not
// recursive.
std::filesystem::path Resources::FindDefaultRoot(const std::filesystem::path& executable) {
    if (!executable.empty()) {
        // For "/opt/game/bin/game" this is "/opt/game/bin/assets".
        const std::filesystem::path beside = executable.parent_path() / "assets";
        if (IsDirectory(beside)) return beside;
#ifdef CARGAME_INSTALLED_ASSETS
        // An installed program reads the content installed with it, wherever the prefix was moved to, and never
        // the source tree it was built from.
        const std::filesystem::path installed =
            (executable.parent_path() / CARGAME_INSTALLED_ASSETS).lexically_normal();
        if (IsDirectory(installed)) return installed;
#endif
    }
#ifdef CARGAME_SOURCE_ASSETS
    const std::filesystem::path source = CARGAME_SOURCE_ASSETS;
    if (IsDirectory(source)) return source;
#endif
    // With an empty root Find gives nothing, so loads return null rather than fail with an error.
    return {};
}

// Accepts "json" as well as ".json". Registering a type again replaces its loader but keeps assets
// already cached.
void Resources::AddLoader(std::type_index type, std::vector<std::string> extensions, LoaderFn fn) {
    for (std::string& ext : extensions)
        if (!ext.empty() && ext.front() != '.') ext.insert(ext.begin(), '.');
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.loaders[type] = Loader{std::move(extensions), std::move(fn)};
}

std::shared_ptr<void> Resources::LoadRaw(std::type_index type, std::string_view path) {
    State& s = S();
    std::unique_lock lock(s.mutex);
    auto loaderIt = s.loaders.find(type);
    if (loaderIt == s.loaders.end()) {
        // Released first so that logging does not run under the lock.
        lock.unlock();
        Log::Error("no loader for the asset type of '" + std::string(path) + "'");
        return nullptr;
    }
    // A copy, because the entry may be replaced by another thread once the lock is released.
    const Loader loader = loaderIt->second;
    CacheKey key{type, Normalize(path, loader)};
    if (auto hit = s.cache.find(key); hit != s.cache.end()) return hit->second;
    const std::filesystem::path root = RootLocked(s);
    lock.unlock();

    // The loader runs unlocked: it may load other assets (templates nest), and other threads may load too.
    const std::optional<std::filesystem::path> file = Find(root, key.path, loader);
    // Misses are not cached, so a file added later is found by the next request.
    if (!file) return nullptr;
    // An exception from the loader passes to the caller with the lock free and nothing cached.
    std::shared_ptr<void> loaded = loader.fn(*file, key.path);
    if (!loaded) return nullptr;

    lock.lock();
    // Another thread may have loaded the same asset meanwhile; everyone shares the first one cached.
    auto [it, inserted] = s.cache.emplace(std::move(key), std::move(loaded));
    return it->second;
}

// Searches the disk without consulting the cache or loading, and stays silent when the type has no
// loader.
std::optional<std::filesystem::path> Resources::LocateRaw(std::type_index type, std::string_view path) {
    State& s = S();
    std::unique_lock lock(s.mutex);
    auto loaderIt = s.loaders.find(type);
    if (loaderIt == s.loaders.end()) return std::nullopt;
    const Loader loader = loaderIt->second;
    const std::filesystem::path root = RootLocked(s);
    lock.unlock();
    return Find(root, Normalize(path, loader), loader);
}

std::vector<std::string> Resources::ListRaw(std::type_index type, std::string_view folder) {
    State& s = S();
    std::unique_lock lock(s.mutex);
    auto loaderIt = s.loaders.find(type);
    if (loaderIt == s.loaders.end()) return {};
    const std::vector<std::string> extensions = loaderIt->second.extensions;
    const std::filesystem::path root = RootLocked(s);
    lock.unlock();

    std::vector<std::string> out;
    const std::filesystem::path base = folder.empty() ? root : root / std::string(folder);
    if (!IsDirectory(base)) return out;
    std::error_code ec;
    // An error while advancing ends the walk, and the paths found so far are still returned.
    for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        // Skips files whose own name starts with a dot; folders with such names are still entered.
        if (name.empty() || name.front() == '.') continue;
        // Extensions may have several parts (".mesh.json"), so they are matched as name endings.
        auto ext = std::find_if(extensions.begin(), extensions.end(), [&](const std::string& e) {
            return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
        });
        if (ext == extensions.end()) continue;
        // Relative to the root, not to `folder`, so the results can be passed to Load: listing
        // "Cars" gives "Cars/Car01".
        std::string relative = it->path().lexically_relative(root).generic_string();
        relative.resize(relative.size() - ext->size());
        out.push_back(std::move(relative));
    }
    // Directory order is unspecified, and `unique` removes only neighbouring duplicates, so
    // sorting has to come first.
    std::sort(out.begin(), out.end());
    // Two files differing only by extension are one resource.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Assets still held elsewhere stay alive, but the next request loads a fresh instance, so old and
// new copies can exist side by side.
void Resources::ClearCache() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.cache.clear();
}

}  // namespace engine
