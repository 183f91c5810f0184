/*
 * Turns JSON files into materials and answers lookups of their properties by name. A loader
 * registered during static initialisation parses a file and fills the fields that Reflect lists,
 * so the JSON keys and the reflected names must stay in step. The setters and getters send the two
 * built-in names to dedicated members and other names to the maps. The draw queue, explicit or
 * taken from the shader, also decides whether a material counts as transparent.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <sstream>

#include "engine/assets/Resources.h"

namespace engine {

namespace {

[[noreturn]] void Broken(const std::filesystem::path& file, std::string_view why) {
    throw ContentError(file.string() + ": " + std::string(why));
}

// Open and parse failures both leave through Broken, so the ContentError names the file. The
// resource path is set separately because Reflect does not list it.
std::shared_ptr<Material> ReadMaterial(const std::filesystem::path& file, std::string_view path) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Broken(file, "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    Json json;
    try {
        json = Json::parse(text.str());
    } catch (const Json::exception& e) {
        Broken(file, std::string("not valid JSON: ") + e.what());
    }
    auto material = std::make_shared<Material>();
    ReadContext ctx;
    ctx.where = file.string();
    ReadFields(FieldsOf<Material>(), material.get(), json, ctx, "Material");
    material->SetResourcePath(std::string(path));
    return material;
}

bool RegisterLoader() {
    Resources::RegisterLoader<Material>({".json"}, ReadMaterial);
    return true;
}

// Initialising this constant is what performs the registration; nothing reads its value.
[[maybe_unused]] const bool g_loaderRegistered = RegisterLoader();

template <class Map>
auto FindIn(const Map& map, std::string_view name) {
    // The maps use the default std::less<std::string>, whose find takes no string_view, hence the
    // temporary string.
    return map.find(std::string(name));
}

}  // namespace

void Material::Reflect(Fields<Material>& f) {
    f("shader", &Material::shader)("color", &Material::color)("texture", &Material::texture)(
        "floats", &Material::floats)("colors", &Material::colors)("textures", &Material::textures)(
        "renderQueue", &Material::renderQueue);
}

std::shared_ptr<Material> Material::LoadAsset(std::string_view path) {
    return Resources::Load<Material>(path);
}

std::shared_ptr<Material> Material::Create(Shader shader, Color color) {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->color = color;
    return m;
}

std::shared_ptr<Material> Material::Instance() const {
    // The copy keeps the resource path too, so only isInstance_ tells it from the original.
    auto copy = std::make_shared<Material>(*this);
    copy->isInstance_ = true;
    return copy;
}

bool Material::HasProperty(std::string_view name) const {
    // The built-in names count as present even when the texture path is empty.
    return name == kColor || name == kMainTexture || FindIn(floats, name) != floats.end() ||
           FindIn(colors, name) != colors.end() || FindIn(textures, name) != textures.end();
}

void Material::SetFloat(std::string_view name, float value) {
    floats[std::string(name)] = value;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = FindIn(floats, name);
    return it == floats.end() ? fallback : it->second;
}

void Material::SetColor(std::string_view name, const Color& value) {
    if (name == kColor) {
        color = value;
    } else {
        colors[std::string(name)] = value;
    }
}

Color Material::GetColor(std::string_view name, const Color& fallback) const {
    // The fallback is never used for kColor, since the member always holds a value.
    if (name == kColor) return color;
    auto it = FindIn(colors, name);
    return it == colors.end() ? fallback : it->second;
}

void Material::SetTexture(std::string_view name, std::string resourcePath) {
    if (name == kMainTexture) {
        texture = std::move(resourcePath);
    } else {
        textures[std::string(name)] = std::move(resourcePath);
    }
}

std::string Material::GetTexture(std::string_view name) const {
    if (name == kMainTexture) return texture;
    auto it = FindIn(textures, name);
    return it == textures.end() ? std::string() : it->second;
}

int Material::DefaultRenderQueue(Shader shader) {
    switch (shader) {
        case Shader::Sky:
            return 1000;
        case Shader::Lit:
        case Shader::Unlit:
            return 2000;
        case Shader::Projector:
            return 2500;  // onto the opaque scene, under anything see-through
        case Shader::Transparent:
        case Shader::UnlitTransparent:
        case Shader::Particle:
        case Shader::UI:
        case Shader::UIGrey:
        case Shader::UIBlur:
            return 3000;
    }
    return 2000;
}

int Material::effectiveRenderQueue() const {
    // Any negative value selects the shader's queue; 0 is a valid explicit queue.
    return renderQueue >= 0 ? renderQueue : DefaultRenderQueue(shader);
}

bool Material::isTransparent() const {
    // The queue decides, not the shader: Lit with renderQueue 3000 is transparent, Transparent
    // with 2000 is not, and a default Projector at 2500 just qualifies.
    return effectiveRenderQueue() >= 2500;
}

}  // namespace engine
