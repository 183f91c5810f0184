#pragma once

#include "engine/assets/Reflect.h"

namespace engine {

// Shapes of progress over a tween's duration. Content writes them by name ("OutBack").
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Maps linear progress t in [0, 1] to eased progress. 0 and 1 map exactly to 0 and 1 (so tweens end exactly
// on their end value); Back and Elastic overshoot in between.
float ApplyEase(Ease ease, float t);

}  // namespace engine

ENGINE_ENUM_NAMES(
    engine::Ease, {engine::Ease::Linear, "Linear"}, {engine::Ease::InSine, "InSine"},
    {engine::Ease::OutSine, "OutSine"}, {engine::Ease::InOutSine, "InOutSine"}, {engine::Ease::InQuad, "InQuad"},
    {engine::Ease::OutQuad, "OutQuad"}, {engine::Ease::InOutQuad, "InOutQuad"}, {engine::Ease::InCubic, "InCubic"},
    {engine::Ease::OutCubic, "OutCubic"}, {engine::Ease::InOutCubic, "InOutCubic"}, {engine::Ease::InQuart, "InQuart"},
    {engine::Ease::OutQuart, "OutQuart"}, {engine::Ease::InOutQuart, "InOutQuart"}, {engine::Ease::InQuint, "InQuint"},
    {engine::Ease::OutQuint, "OutQuint"}, {engine::Ease::InOutQuint, "InOutQuint"}, {engine::Ease::InExpo, "InExpo"},
    {engine::Ease::OutExpo, "OutExpo"}, {engine::Ease::InOutExpo, "InOutExpo"}, {engine::Ease::InCirc, "InCirc"},
    {engine::Ease::OutCirc, "OutCirc"}, {engine::Ease::InOutCirc, "InOutCirc"}, {engine::Ease::InBack, "InBack"},
    {engine::Ease::OutBack, "OutBack"}, {engine::Ease::InOutBack, "InOutBack"}, {engine::Ease::InElastic, "InElastic"},
    {engine::Ease::OutElastic, "OutElastic"}, {engine::Ease::InOutElastic, "InOutElastic"},
    {engine::Ease::InBounce, "InBounce"}, {engine::Ease::OutBounce, "OutBounce"},
    {engine::Ease::InOutBounce, "InOutBounce"});
