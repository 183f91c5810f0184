/*
 * Reads the project settings from JSON, checks them strictly and puts them into effect. Parse only
 * fills a value and throws at the first problem; Apply then changes the process-wide layer table
 * and the world's time. Because the two are separate, a broken file is rejected before anything
 * changes. LoadProjectSettings joins them for callers that want a result instead of an exception.
 */
#include "engine/assets/ProjectSettings.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Marked noreturn, since the callers go straight on to use the value they have just tested.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& message) {
    throw ContentError(file + ": " + where + ": " + message);
}

// Turns a misspelt key into an error instead of a silent default: "fixedDelta" inside time is
// reported as "time.fixedDelta: unknown key".
void CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed, const std::string& file,
               const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            Fail(file, where.empty() ? it.key() : where + "." + it.key(), "unknown key");
}

double PositiveSeconds(const Json& j, const std::string& file, const std::string& where) {
    if (!j.is_number() || j.get<double>() <= 0) Fail(file, where, "expected a number of seconds above 0");
    return j.get<double>();
}

}  // namespace

// Sections may be absent and then keep their defaults. Layers must be read before collisionMatrix,
// whose pairs are looked up by layer name.
ProjectSettings ProjectSettings::Parse(const Json& content, const std::string& file) {
    if (!content.is_object()) throw ContentError(file + ": expected a JSON object");
    CheckKeys(content, {"layers", "collisionMatrix", "time", "firstScene"}, file, "");
    ProjectSettings s;
    // Set before the file is read, so a pair can name "Default" even if the file does not define
    // layer 0.
    s.layers[0] = "Default";

    if (content.contains("layers")) {
        const Json& layers = content["layers"];
        if (!layers.is_object()) Fail(file, "layers", "expected an object of layer number to name");
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            const std::string where = "layers." + it.key();
            const std::string& key = it.key();
            // At most two digits, so stoi can neither throw nor overflow. "31" passes, "32" fails
            // the range test, and "-1" or "1a" become -1 and fail it too.
            const bool digits = !key.empty() && key.size() <= 2 &&
                                std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
            const int layer = digits ? std::stoi(key) : -1;
            if (layer < 0 || layer >= Layers::kCount) Fail(file, where, "a layer number is 0 to 31");
            if (!it->is_string() || it->get<std::string>().empty()) Fail(file, where, "expected a layer name");
            const std::string name = it->get<std::string>();
            // Names must be unique because the collision pairs find a layer by its name, and the
            // search stops at the first match.
            for (int other = 0; other < Layers::kCount; ++other)
                if (other != layer && s.layers[other] == name)
                    Fail(file, where, "layer name '" + name + "' is also layer " + std::to_string(other));
            s.layers[layer] = name;
        }
    }

    if (content.contains("collisionMatrix")) {
        const Json& matrix = content["collisionMatrix"];
        if (!matrix.is_object()) Fail(file, "collisionMatrix", "expected an object");
        CheckKeys(matrix, {"ignore"}, file, "collisionMatrix");
        if (matrix.contains("ignore")) {
            const Json& ignore = matrix["ignore"];
            if (!ignore.is_array()) Fail(file, "collisionMatrix.ignore", "expected a list of [layer, layer] pairs");
            for (size_t i = 0; i < ignore.size(); ++i) {
                const std::string where = "collisionMatrix.ignore[" + std::to_string(i) + "]";
                const Json& pair = ignore[i];
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                    Fail(file, where, "expected a pair of layer names");
                // The pair as layer numbers: with Car as layer 8 and Ghost as layer 9, ["Car",
                // "Ghost"] becomes (8, 9).
                int ends[2];
                for (int e = 0; e < 2; ++e) {
                    const std::string name = pair[e].get<std::string>();
                    auto at = std::find(s.layers.begin(), s.layers.end(), name);
                    // The empty name is refused separately, as it would match the first layer that
                    // has no name.
                    if (name.empty() || at == s.layers.end()) Fail(file, where, "unknown layer '" + name + "'");
                    ends[e] = static_cast<int>(at - s.layers.begin());
                }
                s.ignoredCollisions.emplace_back(ends[0], ends[1]);
            }
        }
    }

    if (content.contains("time")) {
        const Json& time = content["time"];
        if (!time.is_object()) Fail(file, "time", "expected an object");
        CheckKeys(time, {"fixedDeltaTime", "maximumDeltaTime"}, file, "time");
        if (time.contains("fixedDeltaTime"))
            s.fixedDeltaTime = PositiveSeconds(time["fixedDeltaTime"], file, "time.fixedDeltaTime");
        if (time.contains("maximumDeltaTime"))
            s.maximumDeltaTime = PositiveSeconds(time["maximumDeltaTime"], file, "time.maximumDeltaTime");
    }

    if (content.contains("firstScene")) {
        const Json& first = content["firstScene"];
        // Only the form is tested here. Whether the scene exists is tested by CheckAssets.
        if (!first.is_string() || first.get<std::string>().empty()) Fail(file, "firstScene", "expected a scene name");
        s.firstScene = first.get<std::string>();
    }
    return s;
}

// The path says where to read; file is the name that appears in error messages.
ProjectSettings ProjectSettings::ReadFile(const std::filesystem::path& path, const std::string& file) {
    return Parse(ReadContentJson(path, file), file);
}

// Starts from a reset table, so the reset has to come before the definitions. All layers are then
// defined, unnamed ones included, and collisions are switched off only for the listed pairs.
void ProjectSettings::Apply(World& world) const {
    Layers::Reset();
    for (int layer = 0; layer < Layers::kCount; ++layer) Layers::Define(layer, layers[layer]);
    for (const auto& [a, b] : ignoredCollisions) Layers::SetCollision(a, b, false);
    world.time().fixedDeltaTime = fixedDeltaTime;
    world.time().maximumDeltaTime = maximumDeltaTime;
}

// For callers that need the settings applied but not returned.
bool LoadProjectSettings(World& world, std::string* error) {
    ProjectSettings ignored;
    return LoadProjectSettings(world, ignored, error);
}

// The caller's loaded is assigned only after Apply has finished, so it keeps its old value on
// failure. The error text is written only on failure, and the pointer may be null.
bool LoadProjectSettings(World& world, ProjectSettings& loaded, std::string* error) {
    const std::string file = std::string(ProjectSettings::kResourcePath) + ".json";
    std::string reason;
    try {
        const std::filesystem::path path = Resources::Root() / file;
        std::error_code ec;
        // Thrown to the handler below, so a missing file is logged and returned in the same way as
        // a broken one.
        if (!std::filesystem::is_regular_file(path, ec)) throw ContentError(file + ": missing");
        ProjectSettings settings = ProjectSettings::ReadFile(path, file);
        settings.Apply(world);
        loaded = std::move(settings);
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    Log::Error("project settings not applied: " + reason);
    if (error) *error = reason;
    return false;
}

}  // namespace engine
