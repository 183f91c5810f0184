/*
 * Swaps the global render settings for its own in OnEnable and puts the saved ones back in
 * OnDisable, if its own are still in force.
 */
#include "frontend/showroom/ShowroomLook.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ShowroomLook);

namespace {

// Compares field by field; a field added to RenderSettings must be added here too, or a change to
// it alone would go unnoticed.
bool Same(const engine::RenderSettings& a, const engine::RenderSettings& b) {
    return a.ambientLight == b.ambientLight && a.fog == b.fog && a.fogColor == b.fogColor &&
           a.fogStartDistance == b.fogStartDistance && a.fogEndDistance == b.fogEndDistance && a.skybox == b.skybox;
}

}  // namespace

void ShowroomLook::Reflect(engine::Fields<ShowroomLook>& f) {
    f("settings", &ShowroomLook::settings);
}

void ShowroomLook::OnEnable() {
    previous_ = engine::RenderSettings::current();
    engine::RenderSettings::current() = settings;
}

void ShowroomLook::OnDisable() {
    if (Same(engine::RenderSettings::current(), settings)) engine::RenderSettings::current() = previous_;
}

}  // namespace cargame
