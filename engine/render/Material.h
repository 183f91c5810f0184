#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Reflect.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace engine {

// The shading programs the renderer knows.
#define ENGINE_SHADERS(X) \
    X(Lit)                \
    X(Unlit)              \
    X(Transparent)        \
    X(UnlitTransparent)   \
    X(UI)                 \
    X(UIGrey)             \
    X(UIBlur)             \
    X(Particle)           \
    X(Projector)          \
    X(Sky)
enum class Shader { ENGINE_SHADERS(ENGINE_ENUMERATOR) };

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::Shader, ENGINE_SHADERS);

namespace engine {

// How a surface is drawn: a shader and its named properties. Content materials live in
// "Materials/<Name>.json"; they are shared by everything that names them, so code that changes one object's
// look works on an Instance() (MeshRenderer::material() makes one on first use).
class Material {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTexture = "_MainTex";

    static void Reflect(Fields<Material>& f);
    // Null when no file exists for the path; throws ContentError naming the file when it is broken.
    static std::shared_ptr<Material> LoadAsset(std::string_view path);
    static std::shared_ptr<Material> Create(Shader shader = Shader::Lit, Color color = Color::White());

    Shader shader = Shader::Lit;
    Color color = Color::White();  // the "_Color" property
    std::string texture;           // the "_MainTex" property: a texture's resource path, or empty
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, std::string> textures;
    int renderQueue = -1;  // draw order; -1 takes the shader's

    // A copy for one owner; changing it leaves the original alone.
    std::shared_ptr<Material> Instance() const;
    bool isInstance() const { return isInstance_; }
    const std::string& resourcePath() const { return resourcePath_; }
    void SetResourcePath(std::string path) { resourcePath_ = std::move(path); }

    bool HasProperty(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // `fallback` when the material has no such float.
    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name, const Color& fallback = Color::White()) const;
    void SetTexture(std::string_view name, std::string resourcePath);
    std::string GetTexture(std::string_view name) const;

    int effectiveRenderQueue() const;
    static int DefaultRenderQueue(Shader shader);
    // Drawn after the opaque queue (from queue 2500 on), blended over what is behind.
    bool isTransparent() const;

private:
    std::string resourcePath_;
    bool isInstance_ = false;
};

}  // namespace engine
