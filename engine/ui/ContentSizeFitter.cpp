/*
 * Registers the size fitter and exposes its fit mode for each axis as reflected fields; it
 * computes no sizes.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Reflect(Fields<ContentSizeFitter>& f) {
    f("horizontalFit", &ContentSizeFitter::horizontalFit)("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace engine
