#pragma once

#include "engine/core/Component.h"
#include "engine/render/Light.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

namespace cargame {

// The showroom's sky, ambient light and fog. The renderer keeps one set of these for the whole game, so the
// showroom puts its own in place while it is shown and hands the previous set back when it is switched off,
// unless someone else (a race scene) has put theirs in place meanwhile.
class ShowroomLook : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<ShowroomLook>& f);

    engine::RenderSettings settings;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RenderSettings previous_;
};

}  // namespace cargame
