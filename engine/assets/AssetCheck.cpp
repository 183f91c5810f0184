/*
 * Builds the project's content piece by piece and turns what goes wrong into counted report lines.
 * The register functions fill one process-wide table of hooks, and CheckAssets works from a copy
 * of it. A Checker applies the project settings first, because templates name layers, then loads
 * and builds the templates and the scenes and passes each built object to the object checks.
 * Images follow, and the registered whole-project checks run last, adding their own counts to the
 * total.
 */
#include "engine/assets/AssetCheck.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The lists are shared by all callers and are read and changed only while the mutex is held.
struct CheckHooks {
    std::mutex mutex;
    std::vector<std::function<int(std::ostream&)>> checks;
    std::vector<ObjectCheck> objectChecks;
    std::vector<std::string> skippedFolders{"Settings", "AssetsBundle", "Scenes", "Materials"};
};

// A local static is made on first use, so a static initialiser in another source file can register
// a check whatever order the files are initialised in.
CheckHooks& Hooks() {
    static CheckHooks hooks;
    return hooks;
}

// Matches whole folder names: "Settings" covers "Settings/Project" but neither
// "SettingsOld/Project" nor "Settings" itself. The size test comes first so that the index of the
// slash is within the path.
bool Under(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// "Meshes/Ramp.mesh.json", "Animations/Open.anim.json": other asset types name their JSON files with a
// second extension; a template's name has no dot.
bool HasSecondExtension(const std::string& path) {
    // Looks only behind the last slash, so a dot in a folder name does not count: "Props.v2/Crate"
    // is a template, "Meshes/Ramp.mesh" is not. The paths arrive here without their .json ending.
    const size_t slash = path.rfind('/');
    return path.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

// State of one check run. Problems become report lines and a count instead of leaving as
// exceptions, so one broken asset does not hide the next. The world and the stream are held by
// reference and must outlive it.
class Checker {
public:
    Checker(World& world, std::ostream& report, std::vector<ObjectCheck> objectChecks)
        : world_(world), report_(report), objectChecks_(std::move(objectChecks)) {}

    void Error(const std::string& message) {
        report_ << "error: " << message << "\n";
        ++errors_;
    }
    int errors() const { return errors_; }

    // Returns nothing when the file is missing or broken. The run goes on in that case, and only
    // the test of firstScene is left out.
    std::optional<ProjectSettings> CheckSettings() {
        const std::string file = std::string(ProjectSettings::kResourcePath) + ".json";
        std::error_code ec;
        const std::filesystem::path path = Resources::Root() / file;
        if (!std::filesystem::is_regular_file(path, ec)) {
            Error(file + ": missing");
            return std::nullopt;
        }
        try {
            ProjectSettings settings = ProjectSettings::ReadFile(path, file);
            // Templates name layers; they are checked against the project's own table.
            settings.Apply(world_);
            return settings;
        } catch (const std::exception& e) {
            Error(e.what());
            return std::nullopt;
        }
    }

    // Loads and builds one template or scene; false when it is broken.
    bool Check(const std::string& path, bool scene) {
        try {
            std::shared_ptr<Template> content = Template::LoadAsset(path);
            if (!content) {
                Error(path + ".json: cannot be found");
                return false;
            }
            // What a file holds must fit where it lies. Both mismatches are reported before
            // anything is built.
            if (scene && !content->isScene()) {
                Error(content->fileName() + ": not a scene (it has no \"objects\")");
                return false;
            }
            if (!scene && content->isScene()) {
                Error(content->fileName() + ": a scene outside Scenes/");
                return false;
            }
            Build(*content);
            return true;
        } catch (const std::exception& e) {
            Error(e.what());
            return false;
        }
    }

private:
    void Build(const Template& content) {
        // Inactive, so no game code runs: only what the content says is checked.
        GameObject* scratch = GameObject::Create("AssetCheck");
        // Comes before InstantiateRoots, so the content is built under a parent that is already
        // inactive.
        scratch->SetActive(false);
        InstantiateOptions options;
        options.parent = scratch;
        options.skipMissingSceneReferences = true;
        try {
            InstantiateRoots(content, options);
            Inspect(scratch->transform(), content.fileName(), "");
        } catch (...) {
            // A failed build may leave some objects behind, so the scratch object goes on this
            // path too. Check catches the rethrown exception and reports it.
            DestroyImmediate(scratch);
            throw;
        }
        DestroyImmediate(scratch);
    }

    // Runs the object checks on everything below `parent`.
    void Inspect(const Transform& parent, const std::string& file, const std::string& at) {
        for (int i = 0; i < parent.childCount(); ++i) {
            const Transform* child = parent.GetChild(i);
            const GameObject& object = *child->gameObject();
            const std::string path = at.empty() ? object.name() : at + "/" + object.name();
            for (const ObjectCheck& check : objectChecks_)
                check(object, [&](const std::string& problem) { Error(file + ": " + path + ": " + problem); });
            Inspect(*child, file, path);
        }
    }

    World& world_;
    std::ostream& report_;
    std::vector<ObjectCheck> objectChecks_;
    int errors_ = 0;
};

// Every PNG under the assets folder decodes: its header alone (which is all a headless run reads) says nothing
// of a file cut short.
void CheckImages(Checker& checker) {
    std::error_code ec;
    // The error_code forms of the constructor and of increment are used so that a folder that
    // cannot be read does not throw out of the check.
    for (std::filesystem::recursive_directory_iterator it(Resources::Root(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() != ".png") continue;
        const std::string file = std::filesystem::relative(it->path(), Resources::Root()).string();
        try {
            const std::shared_ptr<Texture> image = Texture::FromFile(it->path(), file);
            // A bad image can show up as a texture without pixels or as an exception; both are
            // counted, and the loop goes on to the next file.
            if (image->pixels().empty()) checker.Error(file + ": the image cannot be decoded");
        } catch (const std::exception& e) {
            checker.Error(e.what());
        }
    }
}

}  // namespace

void RegisterAssetCheck(std::function<int(std::ostream& report)> check) {
    std::lock_guard lock(Hooks().mutex);
    Hooks().checks.push_back(std::move(check));
}

void RegisterObjectCheck(ObjectCheck check) {
    std::lock_guard lock(Hooks().mutex);
    Hooks().objectChecks.push_back(std::move(check));
}

// Under() looks for the slash itself, so "Data/" is stored as "Data"; with the slash kept it would
// match only paths with two in a row.
void SkipFolderInTemplateCheck(std::string folder) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    std::lock_guard lock(Hooks().mutex);
    Hooks().skippedFolders.push_back(std::move(folder));
}

int CheckAssets(std::ostream& report) {
    // Used only when the caller has no current world, as in a command-line run. It is declared
    // before the Checker that refers to it, so it is destroyed after it.
    std::optional<World> ownWorld;
    if (!World::Current()) ownWorld.emplace();
    World& world = *World::Current();

    std::vector<std::function<int(std::ostream&)>> checks;
    std::vector<ObjectCheck> objectChecks;
    std::vector<std::string> skipped;
    {
        // Copied so that the checks run without the lock. A check that registers another would
        // otherwise lock the same mutex twice; what it adds is first seen by the next run.
        std::lock_guard lock(Hooks().mutex);
        checks = Hooks().checks;
        objectChecks = Hooks().objectChecks;
        skipped = Hooks().skippedFolders;
    }

    Checker checker(world, report, std::move(objectChecks));
    // Without a root nothing can be listed, so this returns 1 at once, with no summary line and
    // without the registered checks.
    if (Resources::Root().empty()) {
        checker.Error("no assets folder");
        return checker.errors();
    }
    const std::optional<ProjectSettings> settings = checker.CheckSettings();

    int templates = 0;
    for (const std::string& path : Resources::List<Template>()) {
        if (HasSecondExtension(path)) continue;
        if (std::any_of(skipped.begin(), skipped.end(), [&](const std::string& f) { return Under(path, f); })) continue;
        // Counts the templates that are tried, broken ones included, but not the files skipped
        // above.
        ++templates;
        checker.Check(path, false);
    }
    const std::vector<std::string> scenes = Resources::List<Template>("Scenes");
    for (const std::string& path : scenes) checker.Check(path, true);
    // The setting holds the bare name: "City" needs "Scenes/City" in the list. A scene that exists
    // but failed its check still passes here, having been reported already.
    if (settings && !settings->firstScene.empty() &&
        std::find(scenes.begin(), scenes.end(), "Scenes/" + settings->firstScene) == scenes.end())
        checker.Error(std::string(ProjectSettings::kResourcePath) + ".json: firstScene: no scene '" +
                      settings->firstScene + "' in Scenes/");

    CheckImages(checker);

    int errors = checker.errors();
    // These print to the report directly and return a number, so their errors are added here and
    // not in the Checker.
    for (const auto& check : checks) errors += check(report);
    report << "asset check: " << templates << " templates, " << scenes.size() << " scenes, " << errors
           << (errors == 1 ? " error" : " errors") << "\n";
    return errors;
}

}  // namespace engine
