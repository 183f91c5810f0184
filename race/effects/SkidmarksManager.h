#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

namespace cargame {

// The tyre marks of a race, all in one mesh: a ring of `maxMarks` sections, each the cross line of a strip at one
// point; consecutive sections of a strip are joined by a quad. The oldest section is overwritten first, so the
// mesh never grows. The object should sit at the world origin: its vertices are world positions.
class SkidmarksManager : public engine::Behaviour {
public:
    static constexpr bool kPresentationOnly = true;
    static void Reflect(engine::Fields<SkidmarksManager>& f);

    static SkidmarksManager* Instance;

    // One point of a strip.
    class MarkSection {
    public:
        engine::Vector3 pos{0, 0, 0};
        engine::Vector3 normal{0, 0, 0};
        engine::Vector4 tangent{0, 0, 0, 0};
        engine::Vector3 posl{0, 0, 0};
        engine::Vector3 posr{0, 0, 0};
        float intensity = 0;
        std::int32_t lastIndex = -1;
        float markWidth = 0.275f;
    };

    // Content.
    std::int32_t maxMarks = 20;
    float groundOffset = 0.02f;
    float widthMultiplier = 1.5f;

    // State.
    std::int32_t numMarks = 0;
    engine::Ref<engine::MeshFilter> meshFilter;
    std::shared_ptr<engine::Mesh> mesh;
    bool updated = false;
    bool allowed = true;
    std::vector<MarkSection> skidmarks;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<std::int32_t> triangles;

    // Adds a section at `position` (lifted along `normal`), joined to section `lastIndex` (-1 starts a strip).
    // Returns the new section's index, or -1 when refused (negative intensity, marks not allowed); a refused mark
    // therefore makes the wheel start a new strip next time.
    std::int32_t AddSkidMark(const engine::Vector3& position, const engine::Vector3& normal, float intensity,
                             std::int32_t lastIndex, float _markWidth);
    // Writes the quads into the mesh; runs after all per-frame updates when a section was added.
    void UpdateSkidmarksMesh();
    // The number of quads the last rebuild drew.
    int quadCount() const { return quadCount_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Sizes the ring and the mesh arrays; also called by AddSkidMark before the manager started.
    void Allocate();

    int quadCount_ = 0;
};

}  // namespace cargame
