/*
 * Keeps one set of GL buffers per Mesh, keyed by its address. Acquire checks the entry's owner and
 * version, and lets Upload create or refill the buffers before handing out a pointer for drawing.
 * Since the cache does not own the meshes, buffers outlive a destroyed mesh until Prune, Reset or
 * a reused address removes them. Uploading and deleting both need the GL context to be current.
 */
#include "engine/render/gl/GLMesh.h"

#include <vector>

namespace engine {

GLMeshCache& GLMeshCache::Get() {
    static GLMeshCache instance;
    return instance;
}

const GLMesh* GLMeshCache::Acquire(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.size() < 3 || mesh->vertices.empty()) return nullptr;
    auto it = entries_.find(mesh.get());
    // A new mesh can reuse the address of a destroyed one, so the owner decides whether the entry is still its.
    if (it != entries_.end() && it->second.owner.lock() != mesh) {
        Delete(it->second.gl);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry entry{mesh, {}};
        Upload(*mesh, entry.gl);
        // Copying the entry copies just the GL names, which are plain integers, so the map's entry
        // takes over the same buffers.
        it = entries_.emplace(mesh.get(), entry).first;
    } else if (it->second.gl.version != mesh->version()) {
        Upload(*mesh, it->second.gl);
    }
    // unordered_map elements keep their address when others are added, so this pointer holds until
    // the entry itself is erased.
    return &it->second.gl;
}

void GLMeshCache::Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Delete(it->second.gl);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GLMeshCache::Reset() {
    for (auto& [mesh, entry] : entries_) Delete(entry.gl);
    entries_.clear();
}

// glVertexAttribPointer records the currently bound buffer in the bound vertex array, so bind both
// first. The stride is 12 floats or 48 bytes; colour starts at float 8, byte 32.
void GLMeshCache::DescribeVertexLayout() {
    constexpr GLsizei stride = GLMesh::kStride * sizeof(float);
    const auto offset = [](int floats) {
        return reinterpret_cast<const void*>(static_cast<uintptr_t>(floats * sizeof(float)));
    };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(3));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(6));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, offset(8));
}

void GLMeshCache::Upload(const Mesh& mesh, GLMesh& gl) {
    const size_t count = mesh.vertices.size();
    std::vector<float> data;
    data.reserve(count * GLMesh::kStride);
    for (size_t i = 0; i < count; ++i) {
        const Vector3& p = mesh.vertices[i];
        // Missing attributes get neutral values: a normal pointing up, uv zero and white.
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0, 0);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    // Indices past the vertex list would read out of the buffer; such triangles are dropped.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // One or two leftover indices are ignored: 7 indices make two triangles.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < count && b < count && c < count) indices.insert(indices.end(), {a, b, c});
    }
    if (gl.vao == 0) {
        glGenVertexArrays(1, &gl.vao);
        glGenBuffers(1, &gl.vbo);
        glGenBuffers(1, &gl.ibo);
    }
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so gl.vao has to be bound at this
    // point.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    DescribeVertexLayout();
    glBindVertexArray(0);
    // Counts the kept indices; zero is possible when each triangle was dropped.
    gl.indexCount = static_cast<GLsizei>(indices.size());
    gl.version = mesh.version();
}

void GLMeshCache::Delete(GLMesh& gl) {
    if (gl.vao == 0) return;
    glDeleteVertexArrays(1, &gl.vao);
    glDeleteBuffers(1, &gl.vbo);
    glDeleteBuffers(1, &gl.ibo);
    // Zeroed names make a second Delete a no-op.
    gl = {};
}

}  // namespace engine
