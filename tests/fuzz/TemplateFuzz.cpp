// The template and scene loader on any text: a template is read and built (inactive, so no game code runs) or
// refused with a content error. Nested templates and assets come from the game's own content folder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::optional<engine::World> world;
    if (!world) {
        engine::Log::SetStderr(false);
        engine::Resources::SetRoot(CARGAME_SOURCE_ASSETS);
        world.emplace();
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Json json = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return 0;
    engine::GameObject* scratch = engine::GameObject::Create("Fuzz");
    scratch->SetActive(false);
    try {
        const auto content = engine::Template::FromJson(json, "Fuzz/Template");
        engine::InstantiateOptions options;
        options.parent = scratch;
        options.skipMissingSceneReferences = true;
        engine::InstantiateRoots(*content, options);
    } catch (const engine::ContentError&) {
    }
    engine::DestroyImmediate(scratch);
    return 0;
}
