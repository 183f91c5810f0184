#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const;
    void Encapsulate(const Vector3& p);
};

// Triangle mesh data on the CPU: what colliders use and what the renderer uploads.
class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;  // three per triangle

    Bounds bounds() const;
    // Counts changes, so that a renderer or collider built from the mesh knows to rebuild.
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }
    void RecalculateNormals();

    const std::string& resourcePath() const { return resourcePath_; }
    void SetResourcePath(std::string path) { resourcePath_ = std::move(path); }
    // "Meshes/Ramp" (an OBJ file or a generated-mesh description under the assets folder).
    static std::shared_ptr<Mesh> LoadAsset(std::string_view path);
    // A generated-mesh description ("*.mesh.json") already in memory; `where` names it in errors. Counts
    // (sides, segments, rings, sectors, parts, vertices) past sane bounds are a ContentError, never an
    // allocation.
    static std::shared_ptr<Mesh> FromDescription(std::string_view json, const std::string& where);

    // Generated primitives, centred on the origin unless told otherwise.
    static std::shared_ptr<Mesh> Box(const Vector3& size);
    static std::shared_ptr<Mesh> Plane(float width, float length, int segmentsX = 1, int segmentsZ = 1);
    // A ramp rising along +z from height 0 to `size.y` over `size.z`.
    static std::shared_ptr<Mesh> Wedge(const Vector3& size);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int sides = 16);  // axis along y
    static std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments = 3);
    static std::shared_ptr<Mesh> Sphere(float radius, int rings = 12, int sectors = 16);

private:
    std::string resourcePath_;
    uint64_t version_ = 0;
};

// Adds to `cargame --check-assets` (idempotent) the loading of every mesh file under the assets folder, with the
// bounds the loader keeps.
void RegisterMeshCheck();

}  // namespace engine
