/*
 * Registers a popup whose screen methods are all empty.
 */
#include "frontend/popups/PopupSpace.h"

#include "engine/assets/ComponentRegistry.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupSpace);

}  // namespace cargame
