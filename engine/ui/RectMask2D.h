#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T>
class Fields;

// Clips the descendants of its object to the object's rectangle, for drawing and for the pointer.
class RectMask2D : public Behaviour {
public:
    static void Reflect(Fields<RectMask2D>& f);
};

}  // namespace engine
