/*
 * Draws one camera's view of the active and persistent scenes with OpenGL. Render clears the
 * target, has Collect sort what the camera may see into opaque and blended items, then draws
 * opaque meshes, the sky and the blended items in that order, and finally resets GL state.
 * BeginSurfaces must succeed before DrawMesh, because it sets the frame's uniforms and the
 * locations cached in surface_. Particles and blob shadows instead write triangles into the shared
 * quadVertices_ buffer, which DrawQuads uploads and draws at once.
 */
#include "engine/render/gl/Renderer3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/gl/GLMesh.h"
#include "engine/render/gl/GLShaders.h"
#include "engine/render/gl/GLTexture.h"

namespace engine {

enum class ItemKind { Mesh, Particles, BlobShadow };

// One entry of a draw list. Its pointers are borrowed, so it must not outlive the Render call that
// collected it. The kind decides which are set: renderer and mesh, particles, or projector. The
// material is set for meshes but may be null for the other two kinds.
struct Renderer3D::Item {
    ItemKind kind = ItemKind::Mesh;
    const MeshRenderer* renderer = nullptr;
    const ParticleSystem* particles = nullptr;
    const Projector* projector = nullptr;
    const GLMesh* mesh = nullptr;
    const Material* material = nullptr;
    int queue = 2000;
    float distance = 0;
};

// Camera, sun and settings as read once at the start of Render, so that the passes of a frame
// agree. The light colour stays black when no sun is found for the camera's culling mask.
struct Renderer3D::Frame {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Matrix4 viewProjection{1.0f};
    Vector3 cameraPosition{0, 0, 0};
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
    Vector3 lightDirection{0, -1, 0};
    Vector3 lightColor{0, 0, 0};
    const RenderSettings* settings = nullptr;
};

namespace {

constexpr float kShadowLift = 0.02f;  // above the ground, so the disc does not fight it for depth

Vector3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// True when the box lies wholly outside one of the clip volume's planes.
bool OutsideFrustum(const Matrix4& viewProjection, const Bounds& bounds) {
    std::array<Vector4, 8> corners;
    const Vector3 lo = bounds.min(), hi = bounds.max();
    // The three low bits of i pick the low or high side per axis: i = 5 (binary 101) gives hi.x,
    // lo.y, hi.z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        corners[i] = viewProjection * Vector4(p, 1.0f);
    }
    // A clip-space point is inside when x, y and z all lie within [-w, w]; comparing with w avoids
    // a division that would go wrong for corners behind the camera. The box is rejected when all
    // eight corners fail the same plane, so a box just off a frustum corner can still pass: the
    // test errs towards drawing.
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            bool allOutside = true;
            for (const Vector4& c : corners) {
                if (side * c[axis] <= c.w) {
                    allOutside = false;
                    break;
                }
            }
            if (allOutside) return true;
        }
    }
    return false;
}

// Like the helpers below, this writes to the program in use, so glUseProgram must come first. GL
// ignores a name the program does not have (location -1). The matrix is already in column order,
// hence no transpose.
void SetMatrix(GLuint program, const char* name, const Matrix4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, &m[0][0]);
}

void SetVector(GLuint program, const char* name, const Vector3& v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}

// Passing false for enabled lets a pass opt out of the scene's fog; blob shadows do so because
// they fade their alpha with FogVisibility instead.
void SetFog(GLuint program, const RenderSettings& settings, bool enabled, const Vector3& cameraPosition) {
    glUniform1i(glGetUniformLocation(program, "uFog"), enabled && settings.fog ? 1 : 0);
    glUniform2f(glGetUniformLocation(program, "uFogRange"), settings.fogStartDistance, settings.fogEndDistance);
    SetVector(program, "uFogColor", Rgb(settings.fogColor));
    SetVector(program, "uCameraPosition", cameraPosition);
}

// How much of a colour survives the fog at `distance` (1: none of the fog).
float FogVisibility(const RenderSettings& settings, float distance) {
    if (!settings.fog) return 1.0f;
    // With fog from 50 to 150, a distance of 75 gives 0.75 and 150 or more gives 0. The small
    // floor keeps the division finite when start and end coincide, which turns the fog into a hard
    // edge at the end distance.
    const float range = std::max(settings.fogEndDistance - settings.fogStartDistance, 0.0001f);
    return math::Clamp01((settings.fogEndDistance - distance) / range);
}

bool IsAdditive(const Material* material) {
    return material && material->GetFloat("_Additive", 0) > 0.5f;
}

// Relies on GetComponentsInChildren appending, since the same vectors are passed for each root and
// for both scenes. An inactive root drops its whole subtree here; disabled components and inactive
// children are filtered later, in Collect.
void CollectFromScene(const Scene& scene, std::vector<MeshRenderer*>& renderers,
                      std::vector<ParticleSystem*>& particles, std::vector<Projector*>& projectors) {
    for (int i = 0; i < scene.rootCount(); ++i) {
        const GameObject* root = scene.GetRoot(i);
        if (!root || !root->activeInHierarchy()) continue;
        root->GetComponentsInChildren(renderers);
        root->GetComponentsInChildren(particles);
        root->GetComponentsInChildren(projectors);
    }
}

}  // namespace

Renderer3D& Renderer3D::Get() {
    static Renderer3D instance;
    return instance;
}

// The old context must still be current, since GL objects are deleted here. Zeroing the names
// makes EnsureObjects create them again on the next Render.
void Renderer3D::ResetContext() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    emptyVao_ = quadVao_ = quadVbo_ = 0;
    // A rebuilt program may get the same number as the old one, and BeginSurfaces would then take
    // the cached locations for current ones, so they are dropped as well.
    surface_ = {};
    GLShaders::Get().Reset();
    GLMeshCache::Get().Reset();
    GLTexture::Reset();
    // Dropping a handle deletes its texture object; the texture reads its pixels again when next drawn.
    for (auto& [path, texture] : textures_)
        if (texture) texture->gpuHandle.reset();
    // This also forgets the null entries of failed loads, so those paths are tried once more.
    textures_.clear();
}

void Renderer3D::EnsureObjects() {
    // Holds no attributes; the sky is drawn without vertex data, but a core profile still wants a
    // vertex array bound.
    if (emptyVao_ == 0) glGenVertexArrays(1, &emptyVao_);
    if (quadVao_ == 0) {
        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        glBindVertexArray(quadVao_);
        // Both the vertex array and the buffer must be bound before the layout is described,
        // because the attribute setup records the buffer in the bound vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        GLMeshCache::DescribeVertexLayout();
        glBindVertexArray(0);
    }
}

// Draws into whichever framebuffer is bound, from its lower left corner. An empty size returns
// before any GL call and before the aspect ratio would divide by zero.
void Renderer3D::Render(const Camera& camera, int width, int height) {
    lastDrawCount_ = 0;
    if (width <= 0 || height <= 0) return;
    EnsureObjects();
    // Done before Collect takes mesh pointers, so the entries freed here cannot be ones this
    // frame's items refer to.
    GLMeshCache::Get().Prune();

    Frame frame;
    frame.settings = &RenderSettings::current();
    frame.view = camera.worldToCameraMatrix();
    frame.projection = camera.projectionMatrix(static_cast<float>(width) / static_cast<float>(height));
    frame.viewProjection = frame.projection * frame.view;
    const Transform& eye = camera.transform();
    frame.cameraPosition = eye.position();
    frame.cameraRight = eye.right();
    frame.cameraUp = eye.up();
    if (const Light* sun = Light::sunFor(camera.cullingMask)) {
        frame.lightDirection = glm::normalize(sun->transform().forward());
        frame.lightColor = Rgb(sun->color) * sun->intensity;
    }

    glViewport(0, 0, width, height);
    // The scissor test and the write masks also limit glClear, so they are reset before the clears
    // below.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Material* skybox = frame.settings->skybox.get();
    // The sky is drawn after the opaque surfaces, only where none of them is (see DrawSky).
    const Material* sky = camera.clearFlags == CameraClearFlags::Skybox ? skybox : nullptr;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            if (sky) {
                // Colour is not cleared, as DrawSky fills the pixels the surfaces leave open.
                // Without a skybox material the case falls through to the background colour.
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            }
            [[fallthrough]];
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    std::vector<Item> opaque, blended;
    Collect(camera, frame, opaque, blended);
    // Opaque: by queue, nearest first, so the depth test rejects hidden pixels before they are shaded (on software
    // rendering a frame's cost is its shaded pixels; a change of material costs next to nothing).
    std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance < b.distance;
    });
    // Blended: farthest first, so each layer is composed over what is behind it.
    std::stable_sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) {
        // The queue outranks distance: a shadow in queue 2500 is drawn before smoke in queue 3000
        // even when the shadow is nearer. Ties keep their collection order, as the sort is stable.
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    // When the surface program is not available, meshes are skipped but the sky, particles and
    // shadows are still attempted.
    const bool surfaces = BeginSurfaces(frame);
    if (surfaces)
        for (const Item& item : opaque) DrawMesh(item);
    if (sky) DrawSky(frame, sky);

    glEnable(GL_BLEND);
    // Blended items are tested against the opaque depth but write none, so one translucent layer
    // does not cut out another drawn after it.
    glDepthMask(GL_FALSE);
    for (const Item& item : blended) {
        switch (item.kind) {
            case ItemKind::Mesh:
                // Set for each mesh, because an additive particle system drawn just before leaves
                // a different blend function behind.
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                if (surfaces) DrawMesh(item);
                break;
            case ItemKind::Particles:
                DrawParticles(frame, item);
                break;
            case ItemKind::BlobShadow:
                DrawBlobShadow(frame, item);
                break;
        }
    }
    // Counts collected items, not GL draw calls: the sky is not included, while a shadow that has
    // faded out completely is.
    lastDrawCount_ = static_cast<int>(opaque.size() + blended.size());

    // Undoes what the passes changed, including the winding left by the last mesh. The depth
    // function stays at GL_LEQUAL and the viewport at the size given.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

// Fills the two lists unsorted and draws nothing, though it may upload meshes through the cache.
// Without a current world both lists stay empty.
void Renderer3D::Collect(const Camera& camera, const Frame& frame, std::vector<Item>& opaque,
                         std::vector<Item>& blended) {
    World* world = World::Current();
    if (!world) return;
    std::vector<MeshRenderer*> renderers;
    std::vector<ParticleSystem*> particles;
    std::vector<Projector*> projectors;
    SceneManager& scenes = world->scenes();
    CollectFromScene(scenes.activeScene(), renderers, particles, projectors);
    // The persistent scene may itself be the active one; collecting it twice would draw its
    // blended items double.
    if (&scenes.persistentScene() != &scenes.activeScene())
        CollectFromScene(scenes.persistentScene(), renderers, particles, projectors);

    const auto visible = [&](const Component& c) {
        return c.isActiveAndEnabled() && camera.cullingMask.Contains(c.gameObject()->layer());
    };
    const auto distanceTo = [&](const Vector3& p) { return glm::length(p - frame.cameraPosition); };

    for (MeshRenderer* renderer : renderers) {
        if (!visible(*renderer)) continue;
        const MeshFilter* filter = renderer->gameObject()->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh) continue;
        const Bounds bounds = renderer->bounds();
        // Tested before Acquire, so a mesh outside the view is not uploaded just to be skipped.
        if (OutsideFrustum(frame.viewProjection, bounds)) continue;
        const GLMesh* mesh = GLMeshCache::Get().Acquire(filter->mesh);
        if (!mesh || mesh->indexCount == 0) continue;
        static const std::shared_ptr<Material> fallback = Material::Create(Shader::Lit);
        const Material* material = renderer->sharedMaterial() ? renderer->sharedMaterial().get() : fallback.get();
        Item item;
        item.renderer = renderer;
        item.mesh = mesh;
        item.material = material;
        item.queue = material->effectiveRenderQueue();
        // Measured to the centre of the bounds, not to the nearest point, so a large floor is
        // sorted by its middle.
        item.distance = distanceTo(bounds.center);
        (material->isTransparent() ? blended : opaque).push_back(item);
    }
    for (ParticleSystem* system : particles) {
        if (!visible(*system) || system->particles().empty()) continue;
        const MeshRenderer* renderer = system->gameObject()->GetComponent<MeshRenderer>();
        Item item;
        item.kind = ItemKind::Particles;
        item.particles = system;
        item.material = renderer ? renderer->sharedMaterial().get() : nullptr;
        // Particles always go to the blended list, and the floor keeps their queue there too: a
        // material queue of 2000 becomes 2500, while 3100 stays.
        item.queue = item.material ? std::max(item.material->effectiveRenderQueue(), 2500) : 3000;
        item.distance = distanceTo(system->transform().position());
        blended.push_back(item);
    }
    for (Projector* projector : projectors) {
        if (!visible(*projector)) continue;
        Item item;
        item.kind = ItemKind::BlobShadow;
        item.projector = projector;
        item.material = projector->material.get();
        // Without a material this is lower than the 3000 of particles without one, so shadows land
        // on the ground before such smoke is laid over them.
        item.queue = item.material ? std::max(item.material->effectiveRenderQueue(), 2500) : 2500;
        item.distance = distanceTo(projector->transform().position());
        blended.push_back(item);
    }
}

void Renderer3D::DrawSky(const Frame& frame, const Material* skybox) {
    const GLuint program = GLShaders::Get().Program(GLProgram::Sky);
    if (program == 0) return;
    // Colours the material lacks are derived from the sky tint. For a channel of 0.5, the ground
    // goes 60% towards black (0.2) and the horizon 40% towards white (0.7). With fog on, the fog
    // colour replaces the horizon, so fogged distant surfaces meet a sky of the same colour.
    const Color sky = skybox->GetColor("_SkyTint", skybox->color);
    const Color ground = skybox->GetColor("_GroundColor", Lerp(sky, Color::Black(), 0.6f));
    const Color horizon = frame.settings->fog ? frame.settings->fogColor
                                              : skybox->GetColor("_HorizonColor", Lerp(sky, Color::White(), 0.4f));
    // The sky only turns with the camera; translation would move the horizon.
    Matrix4 view = frame.view;
    // Matrices are stored by column, so column 3 is the translation; the rotation is left as it
    // is.
    view[3] = Vector4(0, 0, 0, 1);
    glUseProgram(program);
    SetMatrix(program, "uInverseViewProjection", glm::inverse(frame.projection * view));
    SetVector(program, "uSkyColor", Rgb(sky));
    SetVector(program, "uHorizonColor", Rgb(horizon));
    SetVector(program, "uGroundColor", Rgb(ground));
    // At the far plane, behind everything: the depth test leaves it only the pixels no surface covered.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared value of 1, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    // No attributes are bound, so the vertex shader has to make the three positions from the
    // vertex index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Puts back the depth writes and culling that Render had set before the sky.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

GLuint Renderer3D::TextureFor(const Material& material) {
    if (material.texture.empty()) return GLTexture::White();
    // Failed loads are cached as null too, so a missing or broken file is tried and logged once,
    // not every frame, and its surfaces are drawn with the white texture until ResetContext.
    auto it = textures_.find(material.texture);
    if (it == textures_.end()) {
        std::shared_ptr<Texture> texture;
        try {
            texture = Texture::LoadAsset(material.texture);
            if (!texture) Log::Warning("Material texture not found: " + material.texture);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
        it = textures_.emplace(material.texture, std::move(texture)).first;
    }
    const GLuint id = it->second ? GLTexture::Acquire(*it->second) : 0;
    return id ? id : GLTexture::White();
}

bool Renderer3D::BeginSurfaces(const Frame& frame) {
    const GLuint program = GLShaders::Get().Program(GLProgram::Surface);
    if (program == 0) return false;
    // Uniform locations belong to one linked program, so they are looked up again only when the
    // program changes.
    if (surface_.program != program) {
        surface_.program = program;
        surface_.model = glGetUniformLocation(program, "uModel");
        surface_.normalMatrix = glGetUniformLocation(program, "uNormalMatrix");
        surface_.color = glGetUniformLocation(program, "uColor");
        surface_.lit = glGetUniformLocation(program, "uLit");
        surface_.glossiness = glGetUniformLocation(program, "uGlossiness");
    }
    // What is the same for every surface of the frame is set once; a program keeps its uniforms.
    glUseProgram(program);
    SetMatrix(program, "uViewProjection", frame.viewProjection);
    SetVector(program, "uLightDirection", frame.lightDirection);
    SetVector(program, "uLightColor", frame.lightColor);
    SetVector(program, "uAmbient", Rgb(frame.settings->ambientLight));
    SetFog(program, *frame.settings, true, frame.cameraPosition);
    // Unit 0 is the one Render made active, where DrawMesh binds its texture.
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    return true;
}

void Renderer3D::DrawMesh(const Item& item) {
    if (surface_.program == 0) return;
    const Material& material = *item.material;
    const Matrix4& model = item.renderer->transform().localToWorldMatrix();
    // Materials with other shaders go through the same program with lighting switched off.
    const bool lit = material.shader == Shader::Lit || material.shader == Shader::Transparent;
    glUseProgram(surface_.program);
    glUniformMatrix4fv(surface_.model, 1, GL_FALSE, &model[0][0]);
    // The inverse transpose keeps normals at right angles under uneven scale. With scale (2, 1,
    // 1), a slope direction (1, -1, 0) becomes (2, -1, 0) and its normal (1, 1, 0) becomes (0.5,
    // 1, 0), whose dot product is still 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(surface_.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    const Color& c = material.color;
    glUniform4f(surface_.color, c.r, c.g, c.b, c.a);
    glUniform1i(surface_.lit, lit ? 1 : 0);
    glUniform1f(surface_.glossiness, material.GetFloat("_Glossiness", 0.2f));
    glBindTexture(GL_TEXTURE_2D, TextureFor(material));
    // The view mirrors z, so front faces wind clockwise; a mirroring scale turns them back.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(item.mesh->vao);
    // The null pointer is offset 0 into the index buffer recorded in the mesh's vertex array.
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

// Turns a whole system into one batch of camera-facing quads. Systems are ordered against other
// blended items as units, by the position of their transform, so particles of two overlapping
// systems do not interleave.
void Renderer3D::DrawParticles(const Frame& frame, const Item& item) {
    const ParticleSystem& system = *item.particles;
    struct Sprite {
        Vector3 position;
        float depth;
        const Particle* particle;
    };
    std::vector<Sprite> sprites;
    sprites.reserve(system.particles().size());
    const Vector3 forward = glm::cross(frame.cameraUp, frame.cameraRight);
    for (const Particle& p : system.particles()) {
        const Vector3 world = system.WorldPosition(p);
        sprites.push_back({world, glm::dot(world - frame.cameraPosition, forward), &p});
    }
    const bool additive = IsAdditive(item.material);
    // Additive light does not care about order; blended smoke does.
    if (!additive)
        std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
    const Color tint = item.material ? item.material->color : Color::White();
    quadVertices_.clear();
    for (const Sprite& s : sprites) {
        const float half = s.particle->size * 0.5f;
        // Built from the camera's own axes, so the quad faces the view; size is the full side,
        // hence the half.
        const Vector3 r = frame.cameraRight * half, u = frame.cameraUp * half;
        const Color& pc = s.particle->color;
        const Color c{pc.r * tint.r, pc.g * tint.g, pc.b * tint.b, pc.a * tint.a};
        const Vector3 corners[4] = {s.position - r - u, s.position + r - u, s.position + r + u, s.position - r + u};
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Two triangles, 0-1-2 and 0-2-3, share the diagonal. Each vertex must have the 12 floats
        // of GLMesh::kStride: position, normal, uv, colour.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const Vector3& p = corners[k];
            quadVertices_.insert(quadVertices_.end(), {p.x, p.y, p.z, 0, 0, 1, uvs[k].x, uvs[k].y, c.r, c.g, c.b, c.a});
        }
    }
    // Zero, not the white texture, tells DrawQuads to switch texturing off. A named texture that
    // fails to load still comes back as white and counts as textured.
    const GLuint texture = item.material && !item.material->texture.empty() ? TextureFor(*item.material) : 0;
    DrawQuads(frame, texture, additive, true);
}

// Lays a flat black quad on the ground rather than projecting the material. Of the material, this
// method reads just the "_shadowfactor" float; its colour and texture have no effect.
void Renderer3D::DrawBlobShadow(const Frame& frame, const Item& item) {
    const Projector& projector = *item.projector;
    const Transform& t = projector.transform();
    const Vector3 origin = t.position();
    // Used when there is no probe or it finds nothing: a level spot farClipPlane straight below
    // the projector.
    Vector3 ground{origin.x, origin.y - projector.farClipPlane, origin.z};
    Vector3 normal{0, 1, 0};
    const std::optional<ShadowGround> hit =
        groundProbe_ ? groundProbe_(origin, projector.farClipPlane, LayerMask(~projector.ignoreLayers.value))
                     : std::nullopt;
    if (hit) {
        ground = hit->point;
        // A normal close to zero length cannot be normalized, so straight up is kept instead.
        if (glm::length(hit->normal) > 0.5f) normal = glm::normalize(hit->normal);
    }
    ground += normal * kShadowLift;

    // The disc keeps the projector's heading: its up axis (or right, when looking along the ground) on the plane.
    Vector3 along = t.up() - normal * glm::dot(t.up(), normal);
    // Looking straight down, the up axis already lies in level ground. Looking along the ground,
    // up is parallel to the normal and nothing remains of it on the plane, so the right axis takes
    // over.
    if (glm::length(along) < 1e-3f) along = t.right() - normal * glm::dot(t.right(), normal);
    if (glm::length(along) < 1e-3f) along = Vector3(0, 0, 1);
    along = glm::normalize(along);
    const Vector3 across = glm::normalize(glm::cross(normal, along));
    // orthographicSize is half the height, so size 2 with aspect 1.5 gives a quad 4 by 6.
    const Vector3 a = along * projector.orthographicSize;
    const Vector3 b = across * projector.orthographicSize * projector.aspectRatio;

    const Material* material = item.material;
    float alpha = math::Clamp01(material ? material->GetFloat("_shadowfactor", 1) : 1);
    // Fog thins the shadow instead of tinting it: a factor of 0.8 at half visibility leaves an
    // alpha of 0.4.
    alpha *= FogVisibility(*frame.settings, glm::length(ground - frame.cameraPosition));
    if (alpha <= 0) return;
    const Vector3 corners[4] = {ground - a - b, ground + a - b, ground + a + b, ground - a + b};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quadVertices_.clear();
    for (int k : {0, 1, 2, 0, 2, 3}) {
        const Vector3& p = corners[k];
        quadVertices_.insert(quadVertices_.end(), {p.x, p.y, p.z, 0, 1, 0, uvs[k].x, uvs[k].y, 0, 0, 0, alpha});
    }
    // Adds to the lift, which shrinks to less than the depth buffer can resolve far from the
    // camera. Switched off again after the draw so that later items are not pulled forward.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    DrawQuads(frame, 0, false, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Expects quadVertices_ to hold complete triangles in world space. It changes the program and the
// blend function, which is why DrawMesh selects its own program again.
void Renderer3D::DrawQuads(const Frame& frame, GLuint texture, bool additive, bool fog) {
    if (quadVertices_.empty()) return;
    const GLuint program = GLShaders::Get().Program(GLProgram::Billboard);
    if (program == 0) return;
    glUseProgram(program);
    SetMatrix(program, "uViewProjection", frame.viewProjection);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(program, "uTextured"), texture ? 1 : 0);
    glUniform1i(glGetUniformLocation(program, "uAdditive"), additive ? 1 : 0);
    SetFog(program, *frame.settings, fog, frame.cameraPosition);
    // White is bound even when texturing is off, so the sampler does not read a texture left by an
    // earlier draw.
    glBindTexture(GL_TEXTURE_2D, texture ? texture : GLTexture::White());
    // Additive keeps the whole background: a source of 0.5 with alpha 0.5 over 0.6 gives 0.85,
    // where normal blending gives 0.55.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // The winding in force is whatever the last mesh set, so culling could drop these quads.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    // New storage for each batch lets draws already queued keep the data they were given.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices_.size() * sizeof(float)), quadVertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quadVertices_.size() / GLMesh::kStride));
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine
