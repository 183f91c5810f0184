/*
 * Registers MeshFilter as a component and lists its mesh field for reflection.
 */
#include "engine/render/MeshFilter.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshFilter);

void MeshFilter::Reflect(Fields<MeshFilter>& f) {
    f("mesh", &MeshFilter::mesh);
}

}  // namespace engine
