// The generated-mesh description reader on any text: a mesh within its bounds, or a content error; never an
// allocation the description asked for beyond them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetStderr(false);
        engine::Resources::SetRoot(CARGAME_SOURCE_ASSETS);
        return true;
    }();
    (void)ready;
    try {
        const auto mesh = engine::Mesh::FromDescription(std::string_view(reinterpret_cast<const char*>(data), size),
                                                        "Fuzz.mesh.json");
        for (const uint32_t index : mesh->indices)
            cargame::fuzz::Require(index < mesh->vertices.size(), "a triangle names a vertex the mesh does not have");
        cargame::fuzz::Require(mesh->normals.size() == mesh->vertices.size(), "a vertex without its normal");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
