// The game database loader on any text: it loads, or refuses with a content error that names the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/Reflect.h"
#include "foundation/db/GameDB.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Json json = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (json.is_discarded()) return 0;
    try {
        cargame::GameDB::FromJson(json, "AssetsBundle/Data.json");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
