#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/AnimatedProperty.h"
#include "engine/render/Material.h"

namespace engine {

template <class T>
class Fields;

// Draws the object's MeshFilter mesh with one material per sub-mesh (the first one for a single mesh).
class MeshRenderer : public Behaviour, public IAnimatable {
public:
    static void Reflect(Fields<MeshRenderer>& f);

    // The materials as content named them, shared with every other user of the same files.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of its first material, made on first use (a wrecked car darkens only itself).
    // From then on it is also sharedMaterials[0]. A renderer without materials gets a plain lit one.
    std::shared_ptr<Material> material();
    // Animation clips drive "material.<property>" (a float or a colour) of this renderer's own material.
    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool SetAnimatedColor(std::string_view property, const Color& value) override;
    void SetMaterial(std::shared_ptr<Material> material);
    // Own copies of every material, as material() does for the first.
    const std::vector<std::shared_ptr<Material>>& materials();

    // The mesh's bounds in world space; empty at the object's position without a mesh.
    Bounds bounds() const;
    const Mesh* mesh() const;

private:
    // The copies this renderer made; a slot counts as owned while sharedMaterials still holds that copy.
    std::vector<std::shared_ptr<Material>> instances_;
    std::shared_ptr<Material>& OwnedSlot(size_t index);
};

}  // namespace engine
