#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Material;
class MeshRenderer;
class ParticleSystem;
class Projector;
class Texture;

// Where a blob shadow lands.
struct ShadowGround {
    Vector3 point;
    Vector3 normal;
};
// The first surface straight below `origin` within `distance` on the layers of `mask`, if there is one.
using GroundProbe = std::function<std::optional<ShadowGround>(const Vector3& origin, float distance, LayerMask mask)>;

// Forward renderer of the 3D scene into the current GL context: the sky or clear colour, opaque meshes front to
// back, then blob shadows, see-through meshes and particles back to front. GL objects are made on first use;
// the GL state is left at its defaults (no depth test, blending or culling) for whatever draws next.
class Renderer3D {
public:
    static Renderer3D& Get();

    // Draws what `camera` sees into a viewport of `width` x `height` pixels at the origin.
    void Render(const Camera& camera, int width, int height);
    // Frees every GL object of the renderer; call it while their context is still current (before it is
    // destroyed, or to start over in a new one). The next Render makes them anew.
    void ResetContext();
    // The renderer knows no colliders, so whoever owns both the physics and the renderer tells it how shadows
    // find the ground. Without a probe a shadow lies at the projector's far plane.
    void SetGroundProbe(GroundProbe probe) { groundProbe_ = std::move(probe); }

    // Objects drawn by the last Render (meshes, particle systems and shadows), after culling.
    int lastDrawCount() const { return lastDrawCount_; }

private:
    struct Item;
    struct Frame;

    void Collect(const Camera& camera, const Frame& frame, std::vector<Item>& opaque, std::vector<Item>& blended);
    void DrawSky(const Frame& frame, const Material* skybox);
    // Sets the surface program's per-frame uniforms; false when it did not build.
    bool BeginSurfaces(const Frame& frame);
    void DrawMesh(const Item& item);
    void DrawParticles(const Frame& frame, const Item& item);
    void DrawBlobShadow(const Frame& frame, const Item& item);
    void DrawQuads(const Frame& frame, GLuint texture, bool additive, bool fog);
    GLuint TextureFor(const Material& material);
    void EnsureObjects();

    struct SurfaceLocations {
        GLuint program = 0;
        GLint model = -1, normalMatrix = -1, color = -1, lit = -1, glossiness = -1;
    };

    SurfaceLocations surface_;
    GLuint emptyVao_ = 0;
    GLuint quadVao_ = 0;
    GLuint quadVbo_ = 0;
    std::vector<float> quadVertices_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    int lastDrawCount_ = 0;
    GroundProbe groundProbe_;
};

}  // namespace engine
