/*
 * Registers the mask component, which has no fields to reflect.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask2D);

void RectMask2D::Reflect(Fields<RectMask2D>&) {}

}  // namespace engine
