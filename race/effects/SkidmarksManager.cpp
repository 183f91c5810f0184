/*
 * Collects tyre mark sections in a ring and turns them into one mesh of quads. AddSkidMark writes
 * a section, computes its edges from the previous one and raises updated; LateUpdate then rebuilds
 * the mesh once, however many sections the frame added. Callers keep the returned index and pass
 * it back as lastIndex to continue a strip. Indices keep counting up, and the slot is the index
 * modulo maxMarks.
 */
#include "race/effects/SkidmarksManager.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace cargame {

SkidmarksManager* SkidmarksManager::Instance = nullptr;

void SkidmarksManager::Reflect(engine::Fields<SkidmarksManager>& f) {
    f("maxMarks", &SkidmarksManager::maxMarks)("groundOffset", &SkidmarksManager::groundOffset)(
        "widthMultiplier", &SkidmarksManager::widthMultiplier);
}

ENGINE_REGISTER_COMPONENT(SkidmarksManager);

void SkidmarksManager::Awake() { Instance = this; }

void SkidmarksManager::OnDestroy() {
    // A manager that has since taken over Instance must not be cleared by the old one going away.
    if (Instance == this) Instance = nullptr;
}

void SkidmarksManager::Start() { Allocate(); }

void SkidmarksManager::Allocate() {
    if (maxMarks < 1) maxMarks = 1;
    const auto n = static_cast<size_t>(maxMarks);
    // AddSkidMark comes through here for each accepted mark, so a ring that already has its size
    // must keep its contents.
    if (skidmarks.size() == n) return;
    skidmarks.assign(n, MarkSection{});
    vertices.assign(4 * n, engine::Vector3(0, 0, 0));
    normals.assign(4 * n, engine::Vector3(0, 0, 0));
    tangents.assign(4 * n, engine::Vector4(0, 0, 0, 0));
    // Only the alpha is written; the marks take their colour from the material.
    colors.assign(4 * n, engine::Color::Clear());
    uvs.assign(4 * n, engine::Vector2(0, 0));
    // Quads not yet written keep all six indices at 0, which makes their triangles degenerate, so
    // they draw nothing.
    triangles.assign(6 * n, 0);

    meshFilter = GetComponent<engine::MeshFilter>();
    if (!meshFilter) meshFilter = gameObject()->AddComponent<engine::MeshFilter>();
    mesh = std::make_shared<engine::Mesh>();
    meshFilter->mesh = mesh;
}

std::int32_t SkidmarksManager::AddSkidMark(const engine::Vector3& position, const engine::Vector3& normal,
                                           float intensity, std::int32_t lastIndex, float _markWidth) {
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0 || !allowed) return -1;
    Allocate();

    // With maxMarks 20, section 23 goes into slot 3 and replaces section 3.
    MarkSection& cur = skidmarks[static_cast<size_t>(numMarks % maxMarks)];
    cur.pos = position + normal * groundOffset;
    cur.normal = normal;
    cur.intensity = intensity;
    cur.lastIndex = lastIndex;
    cur.markWidth = widthMultiplier * _markWidth;

    if (lastIndex != -1) {
        MarkSection& last = skidmarks[static_cast<size_t>(lastIndex % maxMarks)];
        // The cross product of travel and normal points sideways across the strip. A repeated
        // point gives length 0; x then stays zero and both edges fall on pos, where a division
        // would yield NaN. A _markWidth of 0.2 with multiplier 1.5 gives 0.3, so the edges lie
        // 0.15 to each side.
        const engine::Vector3 along = glm::cross(cur.pos - last.pos, normal);
        const float len = glm::length(along);
        const engine::Vector3 x = len > 0 ? along / len : engine::Vector3(0, 0, 0);
        cur.posl = cur.pos + x * cur.markWidth * 0.5f;
        cur.posr = cur.pos - x * cur.markWidth * 0.5f;
        cur.tangent = engine::Vector4(x, 1);
        if (last.lastIndex == -1) {
            // The strip's first section only now knows its direction: it takes the edges of the new point.
            last.tangent = cur.tangent;
            last.posl = cur.pos + x * last.markWidth * 0.5f;
            last.posr = cur.pos - x * last.markWidth * 0.5f;
        }
    }

    const std::int32_t index = numMarks;
    ++numMarks;
    updated = true;
    return index;
}

void SkidmarksManager::LateUpdate() {
    // While marks are not allowed the flag stays set, so a pending rebuild waits until they are
    // allowed again.
    if (updated && allowed) UpdateSkidmarksMesh();
}

void SkidmarksManager::UpdateSkidmarksMesh() {
    updated = false;
    if (skidmarks.empty()) return;
    // Counts the quads written, not sections: skipped sections leave no gap in the arrays.
    int k = 0;
    for (std::int32_t i = 0; i < numMarks && i < maxMarks; ++i) {
        const MarkSection& cur = skidmarks[static_cast<size_t>(i)];
        // No predecessor, or the predecessor's slot has been reused by a newer section.
        if (cur.lastIndex == -1 || cur.lastIndex <= numMarks - maxMarks) continue;
        const MarkSection& last = skidmarks[static_cast<size_t>(cur.lastIndex % maxMarks)];
        const size_t v = 4 * static_cast<size_t>(k);
        vertices[v + 0] = last.posl;
        vertices[v + 1] = last.posr;
        vertices[v + 2] = cur.posl;
        vertices[v + 3] = cur.posr;
        normals[v + 0] = normals[v + 1] = last.normal;
        normals[v + 2] = normals[v + 3] = cur.normal;
        tangents[v + 0] = tangents[v + 1] = last.tangent;
        tangents[v + 2] = tangents[v + 3] = cur.tangent;
        // All four corners take the older section's intensity, so a quad has one even alpha and a
        // new section's strength first shows on the next quad.
        for (size_t c = 0; c < 4; ++c) colors[v + c].a = last.intensity;
        uvs[v + 0] = {0, 0};
        uvs[v + 1] = {1, 0};
        uvs[v + 2] = {0, 1};
        uvs[v + 3] = {1, 1};
        const size_t t = 6 * static_cast<size_t>(k);
        const auto b = static_cast<std::int32_t>(v);
        // The two triangles, (0, 2, 1) and (2, 3, 1), share the diagonal between corners 1 and 2.
        triangles[t + 0] = b;
        triangles[t + 1] = b + 2;
        triangles[t + 2] = b + 1;
        triangles[t + 3] = b + 2;
        triangles[t + 4] = b + 3;
        triangles[t + 5] = b + 1;
        ++k;
    }
    quadCount_ = k;
    if (!mesh) return;
    // Same sizes every time: the assignments reuse the mesh's storage.
    mesh->vertices = vertices;
    mesh->normals = normals;
    mesh->colors = colors;
    mesh->uv = uvs;
    mesh->indices.resize(triangles.size());
    std::copy(triangles.begin(), triangles.end(), mesh->indices.begin());
    mesh->MarkChanged();
}

}  // namespace cargame
