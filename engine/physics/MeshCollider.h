#pragma once

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

// Static triangle geometry (roads, ramps). Under a body it is left out of the simulation, with a warning.
// Edits of the mesh take effect at the next step once the mesh is marked changed.
class MeshCollider : public Collider {
public:
    // Content fields: "isTrigger", "mesh".
    static void Reflect(Fields<MeshCollider>& f);

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, std::shared_ptr<void>& storage) const override;
    bool canMove() const override { return false; }
    bool hasOutsideSource() const override { return true; }
    bool shapeOutdated() const override;

    std::shared_ptr<Mesh> mesh_;
    mutable const Mesh* builtMesh_ = nullptr;
    mutable uint64_t builtVersion_ = 0;
};

}  // namespace engine
