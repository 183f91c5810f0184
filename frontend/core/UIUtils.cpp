#include "frontend/core/UIUtils.h"

namespace cargame {

engine::GameObject* UIUtils::getChildObject(engine::GameObject* obj, std::string_view name) {
    if (!obj) return nullptr;
    // The screens write paths either as "A/B" or as "A / B"; both name the same child.
    std::string path;
    path.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ' ' && ((i + 1 < name.size() && name[i + 1] == '/') || (i > 0 && name[i - 1] == '/')))
            continue;
        path += name[i];
    }
    return obj->FindChildPath(path);
}

}  // namespace cargame
