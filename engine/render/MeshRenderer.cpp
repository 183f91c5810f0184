/*
 * Gives an object's renderer its materials and world bounds. Shared materials are used as assigned
 * until someone asks for a material to change; that slot is then replaced by an instance of its
 * own, which instances_ remembers. Animated properties go through the same path, and geometry
 * comes from the MeshFilter on the same object.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Reflect(Fields<MeshRenderer>& f) {
    f("sharedMaterials", &MeshRenderer::sharedMaterials)("castShadows", &MeshRenderer::castShadows)(
        "receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(material));
    } else {
        sharedMaterials[0] = std::move(material);
    }
}

// A slot is owned when both lists hold the same pointer. Otherwise it is instanced once and stored
// in both, so later calls return the same copy; assigning another shared material breaks the match
// and triggers a new instance. The index must be below sharedMaterials.size().
std::shared_ptr<Material>& MeshRenderer::OwnedSlot(size_t index) {
    if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
    std::shared_ptr<Material>& slot = sharedMaterials[index];
    if (!slot) slot = Material::Create();
    if (instances_[index] != slot) {
        instances_[index] = slot->Instance();
        slot = instances_[index];
    }
    return slot;
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(Material::Create());
    return OwnedSlot(0);
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(material);
    if (instances_.empty()) instances_.resize(1);
    // Recorded as already owned, so material() returns this very object instead of an instance of
    // it.
    instances_[0] = std::move(material);
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (size_t i = 0; i < sharedMaterials.size(); ++i) OwnedSlot(i);
    return sharedMaterials;
}

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    if (!gameObject()) return {};
    const Transform& t = transform();
    const Mesh* m = mesh();
    // With nothing to show, the box shrinks to the object's position.
    if (!m || m->vertices.empty()) return Bounds{t.position(), Vector3(0.0f)};
    const Bounds local = m->bounds();
    const Matrix4& world = t.localToWorldMatrix();
    // The box around a transformed box: each world extent sums the absolute contributions of the local ones.
    const glm::mat3 linear(world);
    Vector3 extents(0.0f);
    // A cube with half size 0.5 turned 45 degrees about y gets x extent 0.707 * 0.5 + 0.707 * 0.5
    // = 0.707.
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(linear[axis]) * local.extents[axis];
    return Bounds{Vector3(world * Vector4(local.center, 1.0f)), extents};
}

namespace {
// The material property an animated "material.<name>" names, or empty.
std::string_view MaterialProperty(std::string_view property) {
    constexpr std::string_view prefix = "material.";
    return property.substr(0, prefix.size()) == prefix ? property.substr(prefix.size()) : std::string_view();
}
}  // namespace

// Returns false for names without the "material." prefix. Writing through material() keeps the
// animation off the shared material.
bool MeshRenderer::SetAnimatedFloat(std::string_view property, float value) {
    const std::string_view name = MaterialProperty(property);
    if (name.empty()) return false;
    auto m = material();
    if (!m) return false;
    m->SetFloat(name, value);
    return true;
}

bool MeshRenderer::SetAnimatedColor(std::string_view property, const Color& value) {
    const std::string_view name = MaterialProperty(property);
    if (name.empty()) return false;
    auto m = material();
    if (!m) return false;
    m->SetColor(name, value);
    return true;
}

}  // namespace engine
