#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// Content by resource path under the assets folder: "Cars/Car01" is the first file "Cars/Car01.<ext>" for
// the extensions the asset type's loader takes. Loaded assets are cached per type and path. Thread-safe, so
// background scene loads can read templates.
class Resources {
public:
    using LoaderFn = std::function<std::shared_ptr<void>(const std::filesystem::path& file, std::string_view path)>;

    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();
    // The assets folder: next to the executable, else the installed one (CARGAME_INSTALLED_ASSETS, relative to
    // the executable's folder: "../share/cargame/assets"), else the source tree's; empty when none exists.
    static std::filesystem::path FindDefaultRoot(const std::filesystem::path& executable);

    // Registers how files of an asset type are read (a loader throws ContentError for broken content).
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::filesystem::path&, std::string_view)> fn) {
        AddLoader(typeid(T), std::move(extensions),
                  [fn](const std::filesystem::path& f, std::string_view p) -> std::shared_ptr<void> { return fn(f, p); });
    }

    // Null when no file exists for the path; throws ContentError when the file is broken.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadRaw(typeid(T), path));
    }
    // The file a resource path names for this type, if one exists.
    template <class T>
    static std::optional<std::filesystem::path> Locate(std::string_view path) {
        return LocateRaw(typeid(T), path);
    }
    // Resource paths (without extension) of every file under `folder` that the type's loader takes.
    template <class T>
    static std::vector<std::string> List(std::string_view folder = "") {
        return ListRaw(typeid(T), folder);
    }

    static void ClearCache();

private:
    static void AddLoader(std::type_index type, std::vector<std::string> extensions, LoaderFn fn);
    static std::shared_ptr<void> LoadRaw(std::type_index type, std::string_view path);
    static std::optional<std::filesystem::path> LocateRaw(std::type_index type, std::string_view path);
    static std::vector<std::string> ListRaw(std::type_index type, std::string_view folder);
};

}  // namespace engine
