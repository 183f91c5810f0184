#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace engine {

// Sizes a layout group's rectangle to its children (a list that grows with its items inside a scroll
// view). Without a layout group on the same object it does nothing. The toolkit has no separate minimum
// sizes, so MinSize fits like PreferredSize.
class ContentSizeFitter : public Behaviour {
public:
#define ENGINE_FIT_MODES(X) X(Unconstrained) X(MinSize) X(PreferredSize)
    enum class FitMode { ENGINE_FIT_MODES(ENGINE_ENUMERATOR) };

    static void Reflect(Fields<ContentSizeFitter>& f);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::ContentSizeFitter::FitMode, ENGINE_FIT_MODES);
