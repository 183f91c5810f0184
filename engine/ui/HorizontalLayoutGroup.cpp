/*
 * Registers the row layout as a component; its reflected fields are all inherited ones.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup);

void HorizontalLayoutGroup::Reflect(Fields<HorizontalLayoutGroup>& f) {
    f.Inherit<HorizontalOrVerticalLayoutGroup>();
}

}  // namespace engine
