/*
 * Exposes a list of paint meshes through reflection and puts a chosen one on the mesh filter of
 * the same object.
 */
#include "race/car/CarPaints.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(CarPaints);

void CarPaints::Reflect(engine::Fields<CarPaints>& f) {
    f("paints", &CarPaints::paints);
}

void CarPaints::Wear(int index) {
    if (paints.empty()) return;
    auto* filter = gameObject()->GetComponent<engine::MeshFilter>();
    if (!filter) return;
    const int n = Count();
    // The second modulo handles negative indices: with three paints, -1 gives (-1 + 3) % 3 = 2,
    // the last one.
    const std::shared_ptr<engine::Mesh>& paint = paints[static_cast<size_t>(((index % n) + n) % n)];
    // An empty entry leaves the present mesh in place.
    if (paint) filter->mesh = paint;
}

}  // namespace cargame
