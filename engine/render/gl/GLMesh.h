#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/geometry/Mesh.h"

namespace engine {

// A mesh on the GPU: interleaved position, normal, uv and colour, drawn as indexed triangles.
struct GLMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;

    // Floats per vertex: position 3, normal 3, uv 2, colour 4 (the attribute locations 0..3 of the shaders).
    static constexpr int kStride = 12;
};

// Uploads meshes on first draw and again whenever Mesh::version() moves; forgets meshes nobody holds any more.
class GLMeshCache {
public:
    static GLMeshCache& Get();

    // Null for a mesh without triangles.
    const GLMesh* Acquire(const std::shared_ptr<Mesh>& mesh);
    // Frees the buffers of meshes that were destroyed.
    void Prune();
    // Deletes every buffer (the context must be current).
    void Reset();
    size_t size() const { return entries_.size(); }

    // Sets up the four vertex attributes of an interleaved buffer bound to GL_ARRAY_BUFFER.
    static void DescribeVertexLayout();

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        GLMesh gl;
    };
    static void Upload(const Mesh& mesh, GLMesh& gl);
    static void Delete(GLMesh& gl);

    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine
