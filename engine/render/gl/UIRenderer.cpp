/*
 * Draws the interface's images and labels into the current GL context as textured, coloured
 * triangles. Render saves the GL state, makes the GL objects if this context lacks them, collects
 * the draw list, turns it into one vertex array cut into batches, draws those in list order and
 * puts the state back. Geometry has to be finished before Draw, because laying out labels can add
 * glyphs to the atlas that Draw uploads. Uploaded textures and finished label layouts live in Impl
 * between calls, keyed by object address, and Render sweeps out those no longer in use.
 */
#include "engine/render/gl/UIRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/os/SdlLibrary.h"
#include "engine/render/Font.h"
#include "engine/render/FramePasses.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/gl/UIShaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// One corner as it goes to the GPU: position after the graphic's matrix, texture coordinate, and a
// colour whose alpha is not multiplied in. EnsureCreated describes this layout to GL with
// offsetof, so a changed or added member needs a matching attribute there.
struct Vertex {
    float x, y, u, v, r, g, b, a;
};

// What has to stay the same for triangles to share one draw call. The texel size is left out
// because it follows from the texture.
struct BatchKey {
    GLuint texture = 0;
    int mode = UIShaders::kTextured;
    bool clipped = false;
    // Left, bottom, width and height in pixels, as glScissor takes them. It stays zero while
    // clipped is false, so all unclipped keys with the same texture and mode compare equal.
    std::array<GLint, 4> scissor{0, 0, 0, 0};
    bool operator==(const BatchKey&) const = default;
};

// A run of vertices in the shared array, drawn with one call. The texel members hold the size of
// one texture pixel in texture coordinates, 1/256 for a 256 pixel side.
struct Batch {
    BatchKey key;
    float texelX = 0, texelY = 0;
    GLint first = 0;
    GLsizei count = 0;
};

// The GL copy of a texture. The weak owner keeps the cache from prolonging the texture's life and
// shows whether an entry still belongs to the object now found at that address.
struct GpuTexture {
    std::weak_ptr<Texture> owner;
    GLuint name = 0;
    int width = 1, height = 1;
};

// The values a label's layout is computed from, in screen pixels except for the best-fit limits.
// LayoutFor compares them as a whole, so a new property that affects layout must be added here or
// labels keep their old shape. Tint and alpha are absent because AddText applies them to finished
// quads, so a fading label is not laid out again.
struct TextInputs {
    std::vector<TextRun> runs;
    std::string family;
    float fontSize = 0;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Rect rect;
    bool wrap = true;
    bool verticalOverflow = false;
    bool bestFit = false;
    int minSize = 0, maxSize = 0;
    // Screen pixels per unit of the label's own space. The best-fit search multiplies its
    // whole-number sizes by this.
    float scale = 1;
    bool operator==(const TextInputs&) const = default;
};

struct CachedText {
    TextInputs inputs;
    // The atlas generation the result was made with. Its glyph coordinates point into the atlas
    // and are void once the generation changes.
    std::uint64_t generation = 0;
    TextLayoutResult result;
    bool valid = false;
    bool seen = false;
    int canvasOrder = 0;  // of the canvas it was last drawn in: a pass prunes only the labels of its canvases
};

// The GL state the interface pass changes, read before and written back after.
struct SavedGlState {
    // Just one texture binding is kept, that of unit 0, because the pass binds textures on no
    // other unit.
    GLint program = 0, vao = 0, arrayBuffer = 0, activeTexture = 0, texture0 = 0, unpackAlignment = 4;
    GLint viewport[4] = {0, 0, 0, 0}, scissorBox[4] = {0, 0, 0, 0};
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0, blendEqRgb = 0, blendEqAlpha = 0;
    GLboolean blend = GL_FALSE, depthTest = GL_FALSE, cullFace = GL_FALSE, scissorTest = GL_FALSE,
              stencilTest = GL_FALSE, depthMask = GL_TRUE;

    // Pairs with Restore around everything the pass does, including the creation of GL objects,
    // which also changes bindings.
    void Save() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The caller's active unit has been read by now, so switching is harmless, and the binding
        // query below answers for the active unit. Unit 0 stays active afterwards; texture uploads
        // and the start of Draw rely on that.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture0);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cullFace = glIsEnabled(GL_CULL_FACE);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        stencilTest = glIsEnabled(GL_STENCIL_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    }

    void Restore() const {
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_BLEND, blend);
        set(GL_DEPTH_TEST, depthTest);
        set(GL_CULL_FACE, cullFace);
        set(GL_SCISSOR_TEST, scissorTest);
        set(GL_STENCIL_TEST, stencilTest);
        glDepthMask(depthMask);
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        glBlendEquationSeparate(static_cast<GLenum>(blendEqRgb), static_cast<GLenum>(blendEqAlpha));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        // The texture goes back on unit 0 first and the caller's active unit is selected after it.
        // The other way round the binding would land on the wrong unit.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture0));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glBindVertexArray(static_cast<GLuint>(vao));
        glUseProgram(static_cast<GLuint>(program));
    }
};

// Leaves the new texture bound and the unpack alignment at 1. The pixels must be tightly packed, 8
// bits per channel.
GLuint MakeTexture(GLint internalFormat, int width, int height, GLenum format, const void* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // There is a single mip level, so the minifying filter must not ask for others; with GL's
    // default filter the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps filtering at the border from mixing in the opposite side of the image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With GL's default alignment of 4, a one-channel row 5 pixels wide would be read as 8 bytes
    // and the rows would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    return name;
}

Color Multiply(const Color& c, const Color& tint, float alpha) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// The point on the rectangle's edge that a ray from `from` (inside or on the rectangle) meets first.
Vector2 EdgePoint(const Rect& r, Vector2 from, float degrees) {
    const float radians = glm::radians(degrees);
    const Vector2 d{std::cos(radians), std::sin(radians)};
    // At 90 degrees the float cosine is about -4e-8, not zero. For a start point on the left edge
    // that would count as meeting the edge at distance 0 and collapse the result onto the start,
    // so nearly parallel directions are skipped.
    constexpr float kEpsilon = 1e-5f;
    // The nearest of the edges ahead wins. From (5, 5) in a 10 by 10 rectangle at the origin, 45
    // degrees gives 5 / 0.707 = 7.07 for both the right and top edges, hence the corner (10, 10).
    float t = std::numeric_limits<float>::max();
    if (d.x > kEpsilon) t = std::min(t, (r.xMax() - from.x) / d.x);
    if (d.x < -kEpsilon) t = std::min(t, (r.xMin() - from.x) / d.x);
    if (d.y > kEpsilon) t = std::min(t, (r.yMax() - from.y) / d.y);
    if (d.y < -kEpsilon) t = std::min(t, (r.yMin() - from.y) / d.y);
    return from + d * std::max(t, 0.0f);
}

// Angles of a radial fill, from its start along its sweep, with every rectangle corner the sweep passes so
// that the fan follows the rectangle's outline exactly.
std::vector<float> FanAngles(const Rect& r, Vector2 center, float start, float sweep) {
    // Corners are measured as offsets from the start along the sweep, so both directions share the
    // same sorting. For a square seen from its centre, start -90 and sweep 180 put corners at
    // offsets 45, 135, 225 and 315; the first two lie inside, and the result is -90, -45, 45, 90.
    const float direction = sweep < 0 ? -1.0f : 1.0f;
    const float span = std::abs(sweep);
    std::vector<float> offsets{0, span};
    const std::array<Vector2, 4> corners{r.min(), Vector2(r.xMin(), r.yMax()), r.max(), Vector2(r.xMax(), r.yMin())};
    for (const Vector2& c : corners) {
        const Vector2 d = c - center;
        // A corner that is itself the centre, as in a quarter fill, has no direction.
        if (glm::length(d) < 1e-4f) continue;
        float offset = (glm::degrees(std::atan2(d.y, d.x)) - start) * direction;
        // fmod keeps the sign of its input, so negative remainders are lifted into 0 to 360 on the
        // next line.
        offset = std::fmod(offset, 360.0f);
        if (offset < 0) offset += 360.0f;
        // Corners at either end of the sweep are already covered by the two end offsets; adding
        // them again would make slivers without area.
        if (offset > 1e-3f && offset < span - 1e-3f) offsets.push_back(offset);
    }
    std::sort(offsets.begin(), offsets.end());
    std::vector<float> angles;
    angles.reserve(offsets.size());
    for (float o : offsets) angles.push_back(start + o * direction);
    return angles;
}

}  // namespace

// The state behind the renderer: GL names valid in one context, caches that outlive a frame, and
// the geometry of the current pass.
struct UIRenderer::Impl {
    FontLibrary fonts;
    GlyphAtlas atlas;
    // Has to come after fonts and atlas: members are initialised in declaration order and this one
    // is built from both.
    TextLayout layout{fonts, atlas};

    // The context the GL names below belong to. It is just compared with the current one.
    void* context = nullptr;
    // Set when the shader program could not be made, so that it is not tried again every frame; a
    // change of context clears it.
    bool broken = false;
    GLuint program = 0, vao = 0, vbo = 0, white = 0, glyphTexture = 0;
    GLint uScreen = -1, uTexture = -1, uMode = -1, uTexel = -1;
    // The largest value stands for nothing uploaded yet and makes the next Draw send the atlas.
    std::uint64_t glyphVersionUploaded = std::numeric_limits<std::uint64_t>::max();
    size_t vboCapacity = 0;

    std::unordered_map<const Texture*, GpuTexture> textures;
    std::unordered_map<const Graphic*, CachedText> texts;
    // Messages already logged. They are kept across contexts, so the same trouble is not reported
    // again after a reset.
    std::set<std::string> reported;

    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    FrameStats stats;
    // Whether the current geometry holds glyph quads, which decides if an atlas restart requires
    // building it again.
    bool drewText = false;

    int screenWidth = 0, screenHeight = 0;

    bool EnsureCreated();
    void Forget();
    void Delete();
    void ReportOnce(const std::string& message);

    const GpuTexture& TextureFor(const std::shared_ptr<Texture>& texture);
    void BuildGeometry(const std::vector<UIDrawItem>& items);
    void Begin(const BatchKey& key, float texelX, float texelY);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void AddImage(const UIDrawItem& item, const Image& image, const BatchKey& clip);
    void AddText(const UIDrawItem& item, const Text& text, const BatchKey& clip);
    const TextLayoutResult& LayoutFor(const Text& text, const TextInputs& inputs, int canvasOrder);
    void Draw();
};

// Makes the GL objects on the first call in a context and returns at once on later ones. False
// means there is no program and nothing may be drawn.
bool UIRenderer::Impl::EnsureCreated() {
    void* current = Sdl().GL_GetCurrentContext();
    if (current != context) {
        // The objects made in another context are gone with it.
        Forget();
        context = current;
    }
    if (broken) return false;
    // The program is created first, so a nonzero name also tells that the rest was made.
    if (program) return true;
    program = UIShaders::CreateProgram();
    if (!program) {
        broken = true;
        return false;
    }
    uScreen = glGetUniformLocation(program, "uScreen");
    uTexture = glGetUniformLocation(program, "uTexture");
    uMode = glGetUniformLocation(program, "uMode");
    uTexel = glGetUniformLocation(program, "uTexel");

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    // The vertex array records the buffer bound at each glVertexAttribPointer call, so both must
    // be bound before the attributes are described. Draw then needs no further attribute setup.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(UIShaders::kPositionAttribute);
    glVertexAttribPointer(UIShaders::kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(UIShaders::kUvAttribute);
    glVertexAttribPointer(UIShaders::kUvAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(UIShaders::kColorAttribute);
    glVertexAttribPointer(UIShaders::kColorAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));

    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white = MakeTexture(GL_RGBA8, 1, 1, GL_RGBA, whitePixel);
    // A one-pixel placeholder. Draw gives this same name its real storage, so batches can refer to
    // it before the atlas has been uploaded.
    glyphTexture = MakeTexture(GL_R8, 1, 1, GL_RED, whitePixel);
    // The atlas outlives contexts and its version may equal the last one uploaded, yet this
    // texture is new and empty, so the upload has to be forced.
    glyphVersionUploaded = std::numeric_limits<std::uint64_t>::max();
    return true;
}

// Drops the names without any GL call, so it also suits objects that cannot be reached. Label
// layouts and the atlas stay, being ordinary memory, and clearing broken gives the next context
// its own try at the program.
void UIRenderer::Impl::Forget() {
    program = vao = vbo = white = glyphTexture = 0;
    vboCapacity = 0;
    textures.clear();
    broken = false;
}

// Frees the GL objects if their own context is current and leaves the renderer ready to make them
// anew.
void UIRenderer::Impl::Delete() {
    if (!program) return;
    // Names are plain numbers, and deleting them in another context could destroy unrelated
    // objects that happen to share them.
    if (Sdl().GL_GetCurrentContext() != context) {
        // Not the context the objects belong to: they cannot be reached from here.
        Forget();
        return;
    }
    for (auto& [texture, gpu] : textures) glDeleteTextures(1, &gpu.name);
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &glyphTexture);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    Forget();
}

void UIRenderer::Impl::ReportOnce(const std::string& message) {
    if (reported.insert(message).second) Log::Warning(message);
}

// Gives the GL copy of a texture, uploading it on first use; the pointer must not be null. The
// returned reference points into the map and holds until that entry is erased, even if others are
// added.
const GpuTexture& UIRenderer::Impl::TextureFor(const std::shared_ptr<Texture>& texture) {
    auto it = textures.find(texture.get());
    // The address alone proves nothing, since a new texture can be allocated where an old one
    // died. An expired owner locks to null and so never matches.
    if (it != textures.end() && it->second.owner.lock() == texture) return it->second;
    if (it != textures.end()) {
        // A texture that died and whose address came back for a new one.
        glDeleteTextures(1, &it->second.name);
        textures.erase(it);
    }
    GpuTexture gpu;
    gpu.owner = texture;
    const std::vector<std::uint8_t>& pixels = texture->pixels();
    const int w = texture->width(), h = texture->height();
    // Four bytes per pixel are needed, 8192 for 64 by 32; a shorter array would make GL read past
    // its end. The casts come before the product so that large sizes do not overflow int.
    if (w > 0 && h > 0 && pixels.size() >= static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        gpu.name = MakeTexture(GL_RGBA8, w, h, GL_RGBA, pixels.data());
        gpu.width = w;
        gpu.height = h;
        // File-backed pixels are read again if anyone asks; made-in-code ones would be lost.
        if (!texture->file().empty()) texture->ReleasePixels();
    } else {
        ReportOnce("The interface cannot read the image " + texture->resourcePath() + "; it is drawn white.");
        const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
        gpu.name = MakeTexture(GL_RGBA8, 1, 1, GL_RGBA, whitePixel);
    }
    return textures[texture.get()] = gpu;
}

// Opens a batch for the triangles that follow, or carries on with the last one if the key is
// equal. Earlier batches are not searched, because merging into them would change which graphic
// covers which: textures A, B, A give three batches.
void UIRenderer::Impl::Begin(const BatchKey& key, float texelX, float texelY) {
    // A batch left empty (everything in it was invisible) must not keep two equal neighbours apart.
    if (!batches.empty() && batches.back().count == 0) batches.pop_back();
    if (!batches.empty() && batches.back().key == key) return;
    Batch batch;
    batch.key = key;
    batch.texelX = texelX;
    batch.texelY = texelY;
    // Batches follow each other without gaps: an empty batch removed above had added no vertices.
    batch.first = static_cast<GLint>(vertices.size());
    batches.push_back(batch);
}

// Needs a preceding Begin, as it extends the last batch. There is no index buffer, so shared
// corners are repeated and a rectangle takes 6 vertices.
void UIRenderer::Impl::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    batches.back().count += 3;
}

// Turns one image into triangles according to its type. The clip key arrives with the scissor
// filled in; texture and mode are added here before the batch is opened.
void UIRenderer::Impl::AddImage(const UIDrawItem& item, const Image& image, const BatchKey& clip) {
    const RectTransform* rt = image.rectTransform();
    const Rect r = image.drawRect();
    // Apart from skipping what cannot be seen, this keeps the divisions by width and height below
    // from dividing by zero.
    if (r.width <= 0 || r.height <= 0) return;
    const Color color = Multiply(image.drawColor(), Color::White(), item.alpha);
    if (color.a <= 0) return;

    const std::shared_ptr<Sprite>& sprite = image.activeSprite();
    BatchKey key = clip;
    // Left, top, right and bottom in texture coordinates, so y holds the upper edge of the picture
    // and w the lower.
    Vector4 uv{0, 0, 1, 1};
    float texelX = 1, texelY = 1;
    int texW = 1, texH = 1;
    if (sprite && sprite->texture) {
        const GpuTexture& gpu = TextureFor(sprite->texture);
        key.texture = gpu.name;
        texW = gpu.width;
        texH = gpu.height;
        texelX = 1.0f / static_cast<float>(texW);
        texelY = 1.0f / static_cast<float>(texH);
        uv = sprite->uv();
    } else {
        // White times the vertex colour is the plain colour, so an image without a sprite goes
        // through the same path as a textured one.
        key.texture = white;
    }
    switch (image.material) {
        case Image::MaterialKind::Grey:
            key.mode = UIShaders::kGrey;
            break;
        case Image::MaterialKind::Blur:
            key.mode = UIShaders::kBlur;
            break;
        case Image::MaterialKind::None:
            key.mode = UIShaders::kTextured;
            break;
    }
    Begin(key, texelX, texelY);

    const Matrix4& toScreen = rt->localToWorldMatrix();
    auto vertex = [&](Vector2 local, Vector2 texcoord) {
        const Vector4 p = toScreen * Vector4(local, 0, 1);
        return Vertex{p.x, p.y, texcoord.x, texcoord.y, color.r, color.g, color.b, color.a};
    };
    // Texture rows run downwards, so the rectangle's bottom edge samples v1.
    auto uvAt = [&](Vector2 local) {
        // Maps a point of the whole rectangle to its place in the sprite. With width 200 and u
        // from 0.5 to 1, a point 50 from the left gets 0.5 + 0.25 * 0.5 = 0.625.
        return Vector2(uv.x + (local.x - r.x) / r.width * (uv.z - uv.x),
                       uv.w - (local.y - r.y) / r.height * (uv.w - uv.y));
    };
    // The winding does not matter, since Draw turns culling off; mirrored matrices therefore draw
    // as well.
    auto quad = [&](Rect q, Vector4 quv) {
        const Vertex ll = vertex(q.min(), {quv.x, quv.w});
        const Vertex ul = vertex({q.xMin(), q.yMax()}, {quv.x, quv.y});
        const Vertex ur = vertex(q.max(), {quv.z, quv.y});
        const Vertex lr = vertex({q.xMax(), q.yMin()}, {quv.z, quv.w});
        Triangle(ll, ul, ur);
        Triangle(ll, ur, lr);
    };
    // Cuts a piece out of the picture instead of squeezing the whole picture into it, so a partial
    // fill uncovers the image in place.
    auto subQuad = [&](Rect q) {
        const Vector2 a = uvAt(q.min()), b = uvAt(q.max());
        quad(q, {a.x, b.y, b.x, a.y});
    };

    Image::Type type = image.type;
    // The sliced and tiled branches read the sprite without checking it, so images that lack what
    // those types need are turned into simple ones first.
    if (type == Image::Type::Sliced && (!sprite || sprite->border == Vector4(0, 0, 0, 0))) type = Image::Type::Simple;
    if (type == Image::Type::Tiled && (!sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0))
        type = Image::Type::Simple;

    switch (type) {
        case Image::Type::Simple:
            quad(r, uv);
            break;
        case Image::Type::Sliced: {
            // Canvas units per sprite pixel: at 200 pixels per unit a 20 pixel border becomes 10
            // wide, at 100 it keeps its number.
            const float unit = sprite->pixelsPerUnit > 0 ? 100.0f / sprite->pixelsPerUnit : 1.0f;
            float left = sprite->border.x * unit, bottom = sprite->border.y * unit;
            float right = sprite->border.z * unit, top = sprite->border.w * unit;
            // Borders wider than the rectangle shrink together so the corners still meet.
            if (left + right > r.width) {
                // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 and 20. The middle
                // column is then empty and is skipped in the loop.
                const float k = r.width / (left + right);
                left *= k;
                right *= k;
            }
            if (bottom + top > r.height) {
                const float k = r.height / (bottom + top);
                bottom *= k;
                top *= k;
            }
            const float tw = static_cast<float>(texW), th = static_cast<float>(texH);
            // Four cut lines per axis bound the nine pieces, with positions here and texture
            // coordinates below. The texture cuts use the unscaled border in pixels, so shrunken
            // corners still show their whole picture.
            const std::array<float, 4> xs{r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
            const std::array<float, 4> ys{r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
            const std::array<float, 4> us{uv.x, uv.x + sprite->border.x / tw, uv.z - sprite->border.z / tw, uv.z};
            // Rows count from the bottom while v grows downwards, so this list starts at the lower
            // edge and a row's top is found at the next index.
            const std::array<float, 4> vs{uv.w, uv.w - sprite->border.y / th, uv.y + sprite->border.w / th, uv.y};
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    // Without the centre just the frame is drawn, leaving a hole.
                    if (row == 1 && col == 1 && !image.fillCenter) continue;
                    const Rect q = Rect::MinMax({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]});
                    if (q.width <= 0 || q.height <= 0) continue;
                    quad(q, {us[col], vs[row + 1], us[col + 1], vs[row]});
                }
            }
            break;
        }
        case Image::Type::Tiled: {
            const Vector2 tile = sprite->nativeSize();
            constexpr int kMaxTiles = 4096;
            const float cols = std::ceil(r.width / tile.x), rows = std::ceil(r.height / tile.y);
            // Limits the geometry of tiny tiles in a large rectangle. Tiles of 10 by 10 over 1000
            // by 1000 would need 10000 quads, so the sprite is stretched once instead; a grid of
            // 64 by 64 is exactly at the limit and still tiled.
            if (cols * rows > kMaxTiles) {
                quad(r, uv);
                break;
            }
            // Tiles are separate quads, because a sprite can be part of a larger texture and the
            // textures are clamped, so the sampler cannot repeat it.
            for (float y = r.yMin(); y < r.yMax(); y += tile.y) {
                for (float x = r.xMin(); x < r.xMax(); x += tile.x) {
                    // Tiling starts at the lower left, so the right and top tiles are the ones
                    // cut. A width of 100 with tiles of 32 gives 32, 32, 32 and 4, and the last
                    // shows 4/32 of the sprite's width.
                    const float w = std::min(tile.x, r.xMax() - x), h = std::min(tile.y, r.yMax() - y);
                    // A cut tile shows the sprite's lower-left part, as a whole tile would continue.
                    const float u1 = uv.x + (uv.z - uv.x) * (w / tile.x);
                    const float v0 = uv.w - (uv.w - uv.y) * (h / tile.y);
                    quad({x, y, w, h}, {uv.x, v0, u1, uv.w});
                }
            }
            break;
        }
        case Image::Type::Filled: {
            const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
            if (amount <= 0) break;
            const int origin = image.fillOrigin;
            switch (image.fillMethod) {
                case Image::FillMethod::Horizontal: {
                    const float w = r.width * amount;
                    // Origin 1 fills from the right, any other from the left. A quarter of a 200
                    // wide rectangle covers its last or first 50 units.
                    subQuad(origin == 1 ? Rect(r.xMax() - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height));
                    break;
                }
                case Image::FillMethod::Vertical: {
                    const float h = r.height * amount;
                    // Origin 1 fills downwards from the top, any other upwards from the bottom.
                    subQuad(origin == 1 ? Rect(r.x, r.yMax() - h, r.width, h) : Rect(r.x, r.y, r.width, h));
                    break;
                }
                case Image::FillMethod::Radial90:
                case Image::FillMethod::Radial180:
                case Image::FillMethod::Radial360: {
                    Vector2 center = r.center();
                    float spanStart = 0, span = 360;  // the arc the full fill covers, counter-clockwise
                    // Brings any origin into 0 to 3 so it can index the arrays; the remainder of a
                    // negative number is negative in C++, hence the added 4. An origin of -1
                    // becomes 3.
                    const int o = ((origin % 4) + 4) % 4;
                    if (image.fillMethod == Image::FillMethod::Radial90) {
                        const std::array<Vector2, 4> corners{r.min(), Vector2(r.xMin(), r.yMax()), r.max(),
                                                             Vector2(r.xMax(), r.yMin())};
                        // Angles run counter-clockwise from the right, and each start opens the
                        // quarter that faces into the rectangle: 0 to 90 from the lower left
                        // corner, -90 to 0 from the upper left.
                        const std::array<float, 4> starts{0, -90, 180, 90};
                        center = corners[static_cast<size_t>(o)];
                        spanStart = starts[static_cast<size_t>(o)];
                        span = 90;
                    } else if (image.fillMethod == Image::FillMethod::Radial180) {
                        const std::array<Vector2, 4> edges{
                            Vector2(r.center().x, r.yMin()), Vector2(r.xMin(), r.center().y),
                            Vector2(r.center().x, r.yMax()), Vector2(r.xMax(), r.center().y)};
                        // The same idea for half circles around the middle of an edge: the bottom
                        // edge looks up through 0 to 180, the left edge right through -90 to 90.
                        const std::array<float, 4> starts{0, -90, 180, 90};
                        center = edges[static_cast<size_t>(o)];
                        spanStart = starts[static_cast<size_t>(o)];
                        span = 180;
                    } else {
                        const std::array<float, 4> starts{-90, 180, 90, 0};
                        spanStart = starts[static_cast<size_t>(o)];
                    }
                    float start = spanStart, sweep = span * amount;
                    if (image.fillClockwise) {
                        // Clockwise fills begin at the far end of the arc and run back. A quarter
                        // from the lower left at amount 0.5 covers 90 down to 45. On a full circle
                        // both ends are the same direction, so the start stays.
                        if (span < 360) start = spanStart + span;
                        sweep = -sweep;
                    }
                    const std::vector<float> angles = FanAngles(r, center, start, sweep);
                    const Vertex c = vertex(center, uvAt(center));
                    // Neighbouring angles never straddle a corner, since FanAngles put the corners
                    // in the list, so each outer side lies along a single edge and the triangles
                    // fill the outline exactly.
                    for (size_t i = 0; i + 1 < angles.size(); ++i) {
                        const Vector2 a = EdgePoint(r, center, angles[i]);
                        const Vector2 b = EdgePoint(r, center, angles[i + 1]);
                        Triangle(c, vertex(a, uvAt(a)), vertex(b, uvAt(b)));
                    }
                    break;
                }
            }
            break;
        }
    }
}

// Returns the label's layout, computing it again only when an input or the atlas generation has
// changed. The reference points into the cache and holds until Render prunes the entry.
const TextLayoutResult& UIRenderer::Impl::LayoutFor(const Text& text, const TextInputs& in, int canvasOrder) {
    CachedText& cached = texts[&text];
    // Marked before the early return below, since a cached label that is drawn must survive the
    // pruning too.
    cached.seen = true;
    cached.canvasOrder = canvasOrder;
    if (cached.valid && cached.inputs == in && cached.generation == atlas.generation()) return cached.result;
    cached.inputs = in;
    TextLayoutSettings settings;
    settings.family = in.family;
    settings.fontSize = in.fontSize;
    settings.lineSpacing = in.lineSpacing;
    settings.alignment = in.alignment;
    settings.rect = in.rect;
    settings.wrap = in.wrap;
    settings.verticalOverflow = in.verticalOverflow;
    try {
        if (in.bestFit) {
            // The largest whole size between the limits whose lines fit the rectangle.
            auto fits = [&](int size) {
                settings.fontSize = static_cast<float>(size) * in.scale;
                const TextLayoutResult r = layout.Layout(in.runs, settings);
                // Half a pixel of slack absorbs rounding. The width matters only without wrapping,
                // as wrapped lines are broken to fit it.
                return r.preferredHeight <= in.rect.height + 0.5f &&
                       (in.wrap || r.preferredWidth <= in.rect.width + 0.5f);
            };
            // A binary search that relies on larger text never fitting where smaller did not. For
            // limits 10 to 40 it tries 25 first, then 33 or 17. The limits may come in either
            // order, and if nothing fits the smallest size is used.
            int lo = std::min(in.minSize, in.maxSize), hi = std::max(in.minSize, in.maxSize);
            int best = lo;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                if (fits(mid)) {
                    best = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            // The last size tried need not be the best one, so it is set again for the final
            // layout.
            settings.fontSize = static_cast<float>(best) * in.scale;
        }
        cached.result = layout.Layout(in.runs, settings);
    } catch (const std::exception& e) {
        ReportOnce(std::string("A label cannot be laid out: ") + e.what());
        // The empty result is stored as valid, so a failing label is not drawn and is not tried
        // again until its inputs or the atlas generation change.
        cached.result = {};
    }
    // Read after the layout, because adding this label's glyphs can itself start the atlas over.
    cached.generation = atlas.generation();
    cached.valid = true;
    return cached.result;
}

// Lays a label out in screen pixels and maps the quads back through the label's matrix. At scale 2
// a font of size 14 is laid out at 28, and the glyph positions are halved again before the matrix
// doubles them.
void UIRenderer::Impl::AddText(const UIDrawItem& item, const Text& text, const BatchKey& clip) {
    const RectTransform* rt = text.rectTransform();
    const Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0 || text.text().empty()) return;
    const Matrix4& toScreen = rt->localToWorldMatrix();
    // Glyphs are rasterised at their size on screen, so labels stay sharp on any canvas scale.
    const float scale = glm::length(Vector3(toScreen[0]));
    // The inverse is taken further down, so a scale of zero cannot go on.
    if (scale <= 0) return;

    TextInputs in;
    in.runs = text.runs();
    const bool bold = text.fontStyle == Text::FontStyle::Bold || text.fontStyle == Text::FontStyle::BoldAndItalic;
    const bool italic = text.fontStyle == Text::FontStyle::Italic || text.fontStyle == Text::FontStyle::BoldAndItalic;
    // The label's own style is added to that of its runs; a run cannot switch it off.
    for (TextRun& run : in.runs) {
        run.bold = run.bold || bold;
        run.italic = run.italic || italic;
        // A positive run size is scaled and rounded but kept at 1 or more, so a small scale cannot
        // turn it into 0. Sizes of 0 or less pass through untouched.
        if (run.size > 0) run.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * scale)));
    }
    in.family = text.font;
    in.fontSize = static_cast<float>(text.fontSize) * scale;
    in.lineSpacing = text.lineSpacing;
    in.alignment = text.alignment;
    in.rect = {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
    in.wrap = text.horizontalOverflow == Text::HorizontalWrapMode::Wrap;
    in.verticalOverflow = text.verticalOverflow == Text::VerticalWrapMode::Overflow;
    in.bestFit = text.resizeTextForBestFit;
    // The limits stay in unscaled font sizes; LayoutFor applies the scale to each size it tries.
    in.minSize = text.resizeTextMinSize;
    in.maxSize = text.resizeTextMaxSize;
    in.scale = scale;

    const TextLayoutResult& laid = LayoutFor(text, in, item.canvas ? item.canvas->sortingOrder : 0);
    if (laid.quads.empty()) return;
    // Set once there are quads, because only their atlas coordinates can go stale.
    drewText = true;
    BatchKey key = clip;
    key.texture = glyphTexture;
    key.mode = UIShaders::kAlphaMask;
    Begin(key, 1.0f / static_cast<float>(atlas.width()), 1.0f / static_cast<float>(atlas.height()));
    const float inverse = 1.0f / scale;
    for (const GlyphQuad& q : laid.quads) {
        const Color c = Multiply(q.color, text.tint, item.alpha);
        // Glyphs can have their own colours, so some may be invisible while the rest of the label
        // is not. If all are, the batch stays empty and is removed later.
        if (c.a <= 0) continue;
        auto vertex = [&](Vector2 p, float u, float v) {
            const Vector4 s = toScreen * Vector4(p * inverse, 0, 1);
            return Vertex{s.x, s.y, u, v, c.r, c.g, c.b, c.a};
        };
        const Vertex ll = vertex(q.rect.min(), q.uv.xMin(), q.uv.yMax());
        const Vertex ul = vertex({q.rect.xMin(), q.rect.yMax()}, q.uv.xMin(), q.uv.yMin());
        const Vertex ur = vertex(q.rect.max(), q.uv.xMax(), q.uv.yMin());
        const Vertex lr = vertex({q.rect.xMax(), q.rect.yMin()}, q.uv.xMax(), q.uv.yMax());
        Triangle(ll, ul, ur);
        Triangle(ll, ur, lr);
    }
}

// Fills the vertices, batches and stats from the draw list. It starts from nothing each time, as
// Render may call it twice in one pass.
void UIRenderer::Impl::BuildGeometry(const std::vector<UIDrawItem>& items) {
    vertices.clear();
    batches.clear();
    stats = {};
    drewText = false;
    for (const UIDrawItem& item : items) {
        if (!item.graphic || !item.graphic->rectTransform() || item.alpha <= 0) continue;
        BatchKey clip;
        if (item.clipped) {
            // The edges are rounded rather than the size, so clip areas that share an edge meet
            // without a gap or overlap. Edges from -3.2 to 100.6 become 0 to 101, cut to the
            // screen.
            const GLint x0 = std::max(0, static_cast<GLint>(std::lround(item.clipRect.xMin())));
            const GLint y0 = std::max(0, static_cast<GLint>(std::lround(item.clipRect.yMin())));
            const GLint x1 = std::min(screenWidth, static_cast<GLint>(std::lround(item.clipRect.xMax())));
            const GLint y1 = std::min(screenHeight, static_cast<GLint>(std::lround(item.clipRect.yMax())));
            // Nothing of the item can show, and glScissor would reject a negative size.
            if (x1 <= x0 || y1 <= y0) continue;
            clip.clipped = true;
            clip.scissor = {x0, y0, x1 - x0, y1 - y0};
        }
        const size_t before = vertices.size();
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            AddImage(item, *image, clip);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            AddText(item, *text, clip);
        }
        // Counts just the graphics that produced triangles, not the whole draw list.
        if (vertices.size() > before) ++stats.graphics;
    }
    // Begin removes an empty batch when the next one opens, so the last batch is the one that can
    // still be empty here.
    std::erase_if(batches, [](const Batch& b) { return b.count == 0; });
}

// Uploads the glyphs and vertices and issues one draw call per batch. It changes GL state freely
// and leaves the restoring to Render.
void UIRenderer::Impl::Draw() {
    if (atlas.version() != glyphVersionUploaded) {
        glBindTexture(GL_TEXTURE_2D, glyphTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The whole atlas is sent with fresh storage, so a change of its size needs no special
        // case. The name stays the same, and batches already built remain right.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        glyphVersionUploaded = atlas.version();
    }
    stats.batches = static_cast<int>(batches.size());
    stats.vertices = static_cast<int>(vertices.size());
    if (batches.empty()) return;

    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const size_t bytes = vertices.size() * sizeof(Vertex);
    // Growing at least twofold keeps a slowly growing interface from changing the buffer size
    // every frame: from 1920 bytes, a need of 2000 leads to 3840.
    if (bytes > vboCapacity) vboCapacity = std::max(bytes, vboCapacity * 2);
    // Orphaning lets the driver hand out fresh memory instead of waiting for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    // Alpha has its own source factor so that drawing over an opaque target leaves it opaque:
    // half-transparent over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform2f(uScreen, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glUniform1i(uTexture, 0);
    glActiveTexture(GL_TEXTURE0);

    // List order is what decides which graphic lies on top, as there is no depth test, so batches
    // must not be sorted by texture.
    for (const Batch& batch : batches) {
        if (batch.key.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(batch.key.scissor[0], batch.key.scissor[1], batch.key.scissor[2], batch.key.scissor[3]);
        } else {
            // An earlier batch, or the caller, may have left the scissor test on.
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, batch.key.texture);
        glUniform1i(uMode, batch.key.mode);
        glUniform2f(uTexel, batch.texelX, batch.texelY);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
}

UIRenderer& UIRenderer::Get() {
    static UIRenderer renderer;
    return renderer;
}

// No GL objects are made here, so the renderer can be constructed before there is a context.
UIRenderer::UIRenderer() : impl_(std::make_unique<Impl>()) {}

// The context is usually gone by the time statics are destroyed, so nothing is deleted here.
UIRenderer::~UIRenderer() = default;

void UIRenderer::Render(int width, int height) {
    Render(width, height, FramePass{});
}

// Draws the canvases whose order the pass includes. A frame may be split into several passes, and
// the caches are therefore swept for the orders of this pass alone.
void UIRenderer::Render(int width, int height, const FramePass& pass) {
    Impl& s = *impl_;
    // Cleared before the early returns, so lastFrame reports zeros when nothing could be drawn.
    s.stats = {};
    CanvasSystem* canvases = CanvasSystem::Find();
    if (!canvases || width <= 0 || height <= 0) return;
    if (!Sdl().GL_GetCurrentContext()) return;

    SavedGlState saved;
    saved.Save();
    if (s.EnsureCreated()) {
        s.screenWidth = width;
        s.screenHeight = height;
        std::vector<UIDrawItem> items;
        canvases->CollectDrawList(items, [&pass](int order) { return pass.Includes(order); });
        // Labels last drawn in canvases outside this pass keep their mark and so their layouts;
        // otherwise alternating passes would throw each other's away.
        for (auto& [graphic, cached] : s.texts)
            if (pass.Includes(cached.canvasOrder)) cached.seen = false;
        // Taken before any layout of this pass, so that a restart of the atlas during the build
        // shows as a difference.
        const std::uint64_t generation = s.atlas.generation();
        s.BuildGeometry(items);
        // A full atlas starts over mid-frame, which moves the glyphs of labels laid out before it.
        if (s.drewText && s.atlas.generation() != generation) s.BuildGeometry(items);
        // Runs after the last build, when every label drawn in this pass has been marked. The keys
        // serve as addresses only and are not followed, so the graphic may already be gone.
        std::erase_if(s.texts, [&pass](const auto& entry) {
            return !entry.second.seen && pass.Includes(entry.second.canvasOrder);
        });
        // Textures that have died are freed here because their context is known to be current at
        // this point.
        std::erase_if(s.textures, [](const auto& entry) {
            if (!entry.second.owner.expired()) return false;
            glDeleteTextures(1, &entry.second.name);
            return true;
        });
        s.Draw();
    }
    // Needed even when the objects could not be made, as Save has already switched the active
    // texture unit.
    saved.Restore();
}

// Call it while the context of the objects is current, or their names are merely forgotten. A
// later Render makes them again; glyphs and layouts are kept.
void UIRenderer::ReleaseGpuResources() {
    impl_->Delete();
}

FontLibrary& UIRenderer::fonts() {
    return impl_->fonts;
}

GlyphAtlas& UIRenderer::glyphAtlas() {
    return impl_->atlas;
}

// Describes the latest Render call, which is a single pass if the frame is split into several.
const UIRenderer::FrameStats& UIRenderer::lastFrame() const {
    return impl_->stats;
}

}  // namespace engine
