#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"

namespace engine {

template <class T>
class Fields;

// Which mesh an object shows (and a mesh collider may use): a resource path in content, or one made in code.
class MeshFilter : public Component {
public:
    static void Reflect(Fields<MeshFilter>& f);

    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
