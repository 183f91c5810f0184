/*
 * Turns a mesh into static Bullet triangles. BuildShape notes which mesh and version it used, and
 * shapeOutdated compares them with the present ones, which is how edits made inside the mesh are
 * noticed.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshCollider);

void MeshCollider::Reflect(Fields<MeshCollider>& f) {
    f.Inherit<Collider>().Property("mesh", &MeshCollider::mesh, &MeshCollider::SetMesh);
}

void MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
    if (mesh == mesh_) return;
    mesh_ = std::move(mesh);
    MarkShapeChanged();
}

bool MeshCollider::shapeOutdated() const {
    return mesh_.get() != builtMesh_ || (mesh_ && mesh_->version() != builtVersion_);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale, std::shared_ptr<void>& storage) const {
    // Noted before the early returns, so a missing mesh or one without usable triangles also
    // counts as up to date and is not rebuilt at each sync.
    builtMesh_ = mesh_.get();
    builtVersion_ = mesh_ ? mesh_->version() : 0;
    if (!mesh_) return nullptr;
    const auto& vertices = mesh_->vertices;
    const auto& indices = mesh_->indices;
    std::shared_ptr<btTriangleMesh> triangles(new btTriangleMesh(true, false));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle with an index past the vertices is dropped, and the loop bound ignores one or
        // two indices left over at the end.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        triangles->addTriangle(detail::ToBullet(vertices[a] * scale), detail::ToBullet(vertices[b] * scale),
                               detail::ToBullet(vertices[c] * scale), false);
    }
    if (triangles->getNumTriangles() == 0) return nullptr;
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true, true);
    // The Bullet shape only points at the triangles, so the caller must keep storage at least as
    // long as the shape.
    storage = std::move(triangles);
    return shape;
}

}  // namespace engine
