#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace engine {
class Mesh;
}

namespace cargame {

// The paints a model comes in, on its body object: the body mesh in each scheme of the model's colours, its own
// scheme first. Presentation only: which car wears which paint changes nothing of the race.
class CarPaints : public engine::Component {
public:
    static void Reflect(engine::Fields<CarPaints>& f);

    std::vector<std::shared_ptr<engine::Mesh>> paints;  // content

    int Count() const { return static_cast<int>(paints.size()); }
    // Puts paint `index` (taken round the palette) on the body's mesh; nothing without paints or a mesh filter.
    void Wear(int index);
};

}  // namespace cargame
