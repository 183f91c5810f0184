#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace engine {

// Sizes a layout group's rectangle to its children (a list that grows with its items inside a scroll
// view). Without a layout group on the same object it does nothing. The toolkit has no separate minimum
// sizes, so MinSize fits like PreferredSize.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    static void Reflect(Fields<ContentSizeFitter>& f);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ContentSizeFitter::FitMode,
                  {engine::ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
                  {engine::ContentSizeFitter::FitMode::MinSize, "MinSize"},
                  {engine::ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"});
