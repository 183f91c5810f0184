/*
 * Registers the column layout as a component whose reflected fields are just those of its base
 * class.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup);

void VerticalLayoutGroup::Reflect(Fields<VerticalLayoutGroup>& f) {
    f.Inherit<HorizontalOrVerticalLayoutGroup>();
}

}  // namespace engine
