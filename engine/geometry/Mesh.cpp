/*
 * Builds triangle meshes from primitives, OBJ files and JSON descriptions. The primitive functions
 * feed a MeshBuilder, which keeps positions, normals and texture coordinates in step and settles
 * the winding of each triangle from a facing direction. A loader registered during static
 * initialisation sends a file to ParseObj or, through ParseDescription, to DescriptionFromText. A
 * description builds its parts with BuildPart, which may load further meshes through Resources and
 * so come back here; t_loading stops a mesh from including itself. The parts are then copied into
 * one mesh by Append. Unreadable files and malformed OBJ data raise ContentError.
 */
#include "engine/geometry/Mesh.h"

#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/assets/AssetCheck.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"

// Winding: the front of a triangle (a, b, c) is the side that cross(b - a, c - a) points to, and every mesh
// made or loaded here keeps its vertex normals on that side. OBJ files follow the same rule; the renderer
// chooses its face culling to match.

namespace engine {

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// Goes through the corners, because center and extents both move when one side grows: a box from
// -1 to 1 on x that takes in x = 3 becomes -1 to 3, so centre 1 and extent 2. What the box covered
// before stays covered, including the centre point of a box without size.
void Bounds::Encapsulate(const Vector3& p) {
    const Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    // Written as t + 2 < size, because size - 2 would wrap round on an empty list. Leftover
    // indices that do not fill a triangle are ignored, and so are triangles that point past the
    // vertices.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Unnormalised, so bigger triangles weigh more in the shared vertices' normals.
        const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        const float len = glm::length(n);
        // A vertex used by no triangle, or just by triangles without area, has no direction to
        // normalise and gets up instead of a division by zero.
        n = len > 1e-12f ? n / len : math::Up();
    }
    MarkChanged();
}

namespace {

// Grows a mesh vertex by vertex; triangles are turned to face the side they are meant to face.
class MeshBuilder {
public:
    explicit MeshBuilder(Mesh& mesh) : m_(mesh) {}

    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        m_.vertices.push_back(p);
        m_.normals.push_back(n);
        m_.uv.push_back(uv);
        return static_cast<uint32_t>(m_.vertices.size() - 1);
    }

    // facing needs neither unit length nor the exact direction; its side of the triangle's plane
    // decides. For (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0), so with facing up the
    // dot product is -1 and b and c change places. Callers can therefore list corners either way
    // round.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& facing) {
        const Vector3 n = glm::cross(m_.vertices[b] - m_.vertices[a], m_.vertices[c] - m_.vertices[a]);
        if (glm::dot(n, facing) < 0) std::swap(b, c);
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }

    // Corners in order around the quad; two triangles facing `facing`.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vector3& facing) {
        // Both triangles share the diagonal from a to c, so the corners must follow the outline;
        // listed crosswise they would overlap.
        Triangle(a, b, c, facing);
        Triangle(a, c, d, facing);
    }

    // A flat quad with its own four vertices; corners go bottom-left, bottom-right, top-right, top-left as the
    // texture should read from outside.
    void FlatQuad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& n) {
        const uint32_t a = Vertex(p0, n, {0, 0}), b = Vertex(p1, n, {1, 0}), c = Vertex(p2, n, {1, 1}),
                       d = Vertex(p3, n, {0, 1});
        Quad(a, b, c, d, n);
    }

    // A grid over one face: vertex (i, j) comes from `place(us[i], vs[j])`, which gives position and normal.
    void Grid(const std::vector<float>& us, const std::vector<float>& vs, const Vector3& facing,
              const std::function<std::pair<Vector3, Vector3>(float, float)>& place) {
        // Indices count from the vertices already present, so several grids can go into one mesh.
        // us and vs must not be empty.
        const uint32_t first = static_cast<uint32_t>(m_.vertices.size());
        const float u0 = us.front(), uSpan = us.back() - us.front();
        const float v0 = vs.front(), vSpan = vs.back() - vs.front();
        for (float v : vs) {
            for (float u : us) {
                auto [p, n] = place(u, v);
                // Texture coordinates follow the position within the span, not the index, so
                // unevenly spaced columns do not distort the texture. An axis without extent gets
                // 0 instead of a division by zero.
                Vertex(p, n, {uSpan != 0 ? (u - u0) / uSpan : 0.0f, vSpan != 0 ? (v - v0) / vSpan : 0.0f});
            }
        }
        const uint32_t row = static_cast<uint32_t>(us.size());
        for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
            for (uint32_t i = 0; i + 1 < row; ++i) {
                // Vertices lie row by row. With three columns and two rows, cell i = 1 has a =
                // first + 1 and the corners 1, 2, 5 and 4 counted from first.
                const uint32_t a = first + j * row + i;
                Quad(a, a + 1, a + 1 + row, a + row, facing);
            }
        }
    }

private:
    Mesh& m_;
};

struct Face {
    Vector3 normal;
    Vector3 up;  // the texture's up on this face
};

// The six faces of a box. A face's texture right is cross(normal, up): the viewer's right when looking at it.
constexpr std::array<std::pair<std::array<float, 3>, std::array<float, 3>>, 6> kFaces{{
    {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, 1}},
    {{0, 0, 1}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}},
}};

Face FaceAt(size_t i) {
    const auto& [n, up] = kFaces[i];
    return Face{Vector3(n[0], n[1], n[2]), Vector3(up[0], up[1], up[2])};
}

// Half size of the box along one of its axes, whatever the sign: (0, 0, -1) with half (1, 2, 3)
// gives 3.
float Along(const Vector3& axis, const Vector3& half) {
    return glm::dot(glm::abs(axis), half);
}

// Grid coordinates along one axis of a rounded box: the rounded band from -half to -inner, the flat middle,
// and the band from inner to half. Band points are spaced so their normals turn by equal angles.
std::vector<float> RoundedAxis(float half, float radius, int segments) {
    // Expects 0 <= radius <= half and at least one segment, which BuildBox and its callers see to.
    // With half 1, radius 0.5 and one segment the result is -1, -0.5, 0.5, 1.
    const float inner = half - radius;
    std::vector<float> out;
    for (int k = segments; k >= 0; --k) {
        const float phi = (math::kPi / 4) * static_cast<float>(k) / static_cast<float>(segments);
        out.push_back(-inner - radius * std::tan(phi));
    }
    // Without a flat middle, -inner and inner are the same point; starting at 1 leaves out the
    // second copy, which would make a strip of cells without area.
    for (int k = inner > 1e-6f ? 0 : 1; k <= segments; ++k) {
        const float phi = (math::kPi / 4) * static_cast<float>(k) / static_cast<float>(segments);
        out.push_back(inner + radius * std::tan(phi));
    }
    return out;
}

std::shared_ptr<Mesh> BuildBox(const Vector3& size, float radius, int segments) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder b(*mesh);
    const Vector3 half = glm::abs(size) * 0.5f;
    // Limited to the smallest half size, so inner cannot turn negative: size (2, 1, 4) with radius
    // 3 gets radius 0.5.
    const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const Vector3 inner = half - Vector3(r);
    for (size_t i = 0; i < kFaces.size(); ++i) {
        const Face f = FaceAt(i);
        const Vector3 right = glm::cross(f.normal, f.up);
        const float hu = Along(right, half), hv = Along(f.up, half);
        const Vector3 centre = f.normal * Along(f.normal, half);
        std::vector<float> us{-hu, hu}, vs{-hv, hv};
        if (r > 0) {
            us = RoundedAxis(hu, r, segments);
            vs = RoundedAxis(hv, r, segments);
        }
        b.Grid(us, vs, f.normal, [&](float u, float v) {
            const Vector3 p = centre + right * u + f.up * v;
            if (r <= 0) return std::make_pair(p, f.normal);
            // core is the nearest point of the inner box, and the surface point lies r away from
            // it in the direction of p. On the flat middle that direction is the face normal.
            // Faces that meet at an edge compute the same p there and so the same normal, which
            // hides the seam.
            const Vector3 core = glm::clamp(p, -inner, inner);
            const Vector3 n = glm::normalize(p - core);
            return std::make_pair(core + n * r, n);
        });
    }
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    return BuildBox(size, 0, 1);
}

std::shared_ptr<Mesh> Mesh::RoundedBox(const Vector3& size, float radius, int segments) {
    return BuildBox(size, radius, std::max(segments, 1));
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float length, int segmentsX, int segmentsZ) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder b(*mesh);
    auto axis = [](float extent, int segments) {
        segments = std::max(segments, 1);
        std::vector<float> out;
        // Runs from -extent / 2 to extent / 2: extent 4 in two segments gives -2, 0, 2.
        for (int i = 0; i <= segments; ++i) out.push_back(extent * (static_cast<float>(i) / segments - 0.5f));
        return out;
    };
    b.Grid(axis(width, segmentsX), axis(length, segmentsZ), math::Up(),
           [](float x, float z) { return std::make_pair(Vector3(x, 0, z), math::Up()); });
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Wedge(const Vector3& size) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder b(*mesh);
    // x and z are half sizes but h is the full height: the wedge stands on y = 0 instead of being
    // centred on it.
    const float x = std::abs(size.x) * 0.5f, h = std::abs(size.y), z = std::abs(size.z) * 0.5f;
    // Bottom, seen from below.
    b.FlatQuad({x, 0, -z}, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {0, -1, 0});
    // The tall end at +z.
    b.FlatQuad({x, 0, z}, {-x, 0, z}, {-x, h, z}, {x, h, z}, {0, 0, 1});
    // The slope, climbed from -z.
    const Vector3 slope = glm::normalize(Vector3(0, 2 * z, -h));
    // The slope rises along (0, h, 2z). Its normal (0, 2z, -h) is perpendicular to that, as h * 2z
    // - 2z * h = 0, and leans up and towards -z.
    b.FlatQuad({-x, 0, -z}, {x, 0, -z}, {x, h, z}, {-x, h, z}, slope);
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 n(side, 0, 0);
        const uint32_t a = b.Vertex({side * x, 0, -z}, n, {0, 0});
        const uint32_t c = b.Vertex({side * x, 0, z}, n, {1, 0});
        const uint32_t d = b.Vertex({side * x, h, z}, n, {1, 1});
        b.Triangle(a, c, d, n);
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int sides) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder b(*mesh);
    sides = std::max(sides, 3);
    const float r = std::abs(radius), h = std::abs(height) * 0.5f;
    auto ring = [&](int i) {
        const float a = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(sides);
        return Vector3(std::cos(a), 0, std::sin(a));
    };
    // Side: one more column than sides, so the texture seam has its own vertices.
    const uint32_t first = static_cast<uint32_t>(mesh->vertices.size());
    for (int i = 0; i <= sides; ++i) {
        const Vector3 n = ring(i);
        const float u = static_cast<float>(i) / static_cast<float>(sides);
        b.Vertex(n * r + Vector3(0, -h, 0), n, {u, 0});
        b.Vertex(n * r + Vector3(0, h, 0), n, {u, 1});
    }
    for (int i = 0; i < sides; ++i) {
        // Column i holds its bottom vertex at first + 2i and its top vertex right after, so a, a +
        // 2, a + 3, a + 1 goes round the panel.
        const uint32_t a = first + 2 * i;
        const Vector3 facing = ring(i) + ring(i + 1);
        b.Quad(a, a + 2, a + 3, a + 1, facing);
    }
    for (float end : {-1.0f, 1.0f}) {
        const Vector3 n(0, end, 0);
        const uint32_t centre = b.Vertex({0, end * h, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i < sides; ++i) {
            const Vector3 d = ring(i);
            b.Vertex(d * r + n * h, n, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z});
        }
        for (int i = 0; i < sides; ++i) {
            // The modulo closes the fan: with 16 sides, the last triangle joins rim vertex 15 to
            // rim vertex 0.
            b.Triangle(centre, centre + 1 + i, centre + 1 + (i + 1) % sides, n);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int sectors) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder b(*mesh);
    rings = std::max(rings, 2);
    sectors = std::max(sectors, 3);
    const float r = std::abs(radius);
    // Rows run from the pole at +y (k = 0) down to the one at -y. Each row repeats its first point
    // at s = sectors with u = 1, so the texture does not run backwards across the seam. 12 rings
    // and 16 sectors make 13 * 17 = 221 vertices.
    for (int k = 0; k <= rings; ++k) {
        const float phi = math::kPi * static_cast<float>(k) / static_cast<float>(rings);
        for (int s = 0; s <= sectors; ++s) {
            const float theta = 2 * math::kPi * static_cast<float>(s) / static_cast<float>(sectors);
            const Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            b.Vertex(n * r, n,
                     {static_cast<float>(s) / static_cast<float>(sectors), 1 - static_cast<float>(k) / rings});
        }
    }
    const uint32_t row = static_cast<uint32_t>(sectors + 1);
    auto at = [row](int k, int s) { return static_cast<uint32_t>(k) * row + static_cast<uint32_t>(s); };
    for (int k = 0; k < rings; ++k) {
        for (int s = 0; s < sectors; ++s) {
            const uint32_t a = at(k, s), c = at(k, s + 1), d = at(k + 1, s + 1), e = at(k + 1, s);
            const Vector3 facing = mesh->normals[a] + mesh->normals[c] + mesh->normals[d] + mesh->normals[e];
            // The rows at the poles collapse to a point: one triangle per sector there.
            if (k != 0) b.Triangle(a, c, d, facing);
            // In the top row a and c fall on the same point, in the bottom row d and e, and the
            // triangle holding both is left out. That gives 2 * sectors * (rings - 1) triangles,
            // 352 for 12 rings and 16 sectors.
            if (k != rings - 1) b.Triangle(a, d, e, facing);
        }
    }
    return mesh;
}

// ---- files ----------------------------------------------------------------------------------------------

namespace {

[[noreturn]] void Broken(const std::filesystem::path& file, std::string_view why) {
    throw ContentError(file.string() + ": " + std::string(why));
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Broken(file, "cannot be opened");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---- OBJ

bool ParseFloat(std::string_view text, float& out) {
    // The number must fill the whole text, so "1.5x" fails. from_chars ignores the locale, so the
    // decimal point stays a point, and it accepts no leading '+'.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseInt(std::string_view text, long& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The words are views into line and last only as long as its text; ParseObj uses them up before it
// reads the next line.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::shared_ptr<Mesh> ParseObj(const std::filesystem::path& file) {
    const std::string text = ReadText(file);
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    bool anyColor = false, missingNormal = false;
    auto mesh = std::make_shared<Mesh>();
    // A vertex of the mesh is one distinct (position, uv, normal) triple of the file; -1 where absent.
    std::map<std::tuple<long, long, long>, uint32_t> corners;
    int lineNo = 0;
    std::istringstream lines(text);
    std::string raw;
    while (std::getline(lines, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string_view line = raw;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) { Broken(file, "line " + std::to_string(lineNo) + ": " + why); };
        // Writes through a pointer to the first component, which relies on x, y, z and r, g, b
        // lying one after another as floats.
        auto floats = [&](size_t from, size_t count, float* out) {
            if (w.size() < from + count) fail("expected " + std::to_string(count) + " numbers");
            for (size_t i = 0; i < count; ++i)
                if (!ParseFloat(w[from + i], out[i])) fail("bad number '" + std::string(w[from + i]) + "'");
        };
        const std::string_view key = w[0];
        if (key == "v") {
            Vector3 p;
            floats(1, 3, &p[0]);
            positions.push_back(p);
            // Some exporters append a vertex colour: "v x y z r g b".
            Color c = Color::White();
            // Seven words are the key, three coordinates and three colour values. With fewer,
            // anything after z is ignored.
            if (w.size() >= 7) {
                floats(4, 3, &c.r);
                anyColor = true;
            }
            // Pushed for each position, coloured or not, so a position index also finds its
            // colour.
            colors.push_back(c);
        } else if (key == "vt") {
            Vector2 t(0.0f);
            floats(1, w.size() >= 3 ? 2 : 1, &t[0]);  // v is optional
            uvs.push_back(t);
        } else if (key == "vn") {
            Vector3 n;
            floats(1, 3, &n[0]);
            normals.push_back(n);
        } else if (key == "f") {
            if (w.size() < 4) fail("a face needs at least three corners");
            std::vector<uint32_t> polygon;
            for (size_t i = 1; i < w.size(); ++i) {
                std::array<long, 3> ref{-1, -1, -1};
                const std::array<size_t, 3> counts{positions.size(), uvs.size(), normals.size()};
                std::string_view rest = w[i];
                // A corner reads position/uv/normal, with the last two optional. For "7//5" the
                // first pass stores 6, the second finds an empty item and leaves -1, the third
                // stores 4.
                for (int part = 0; part < 3; ++part) {
                    const size_t slash = rest.find('/');
                    const std::string_view item = rest.substr(0, slash);
                    if (!item.empty() || part == 0) {
                        long index = 0;
                        if (!ParseInt(item, index) || index == 0) fail("bad face corner '" + std::string(w[i]) + "'");
                        // Negative indices count back from the latest element.
                        const long resolved = index > 0 ? index - 1 : static_cast<long>(counts[part]) + index;
                        // With 4 positions read, -1 gives 3 and -4 gives 0; -5 gives -1 and fails,
                        // as does 5, which gives 4.
                        if (resolved < 0 || resolved >= static_cast<long>(counts[part]))
                            fail("face corner '" + std::string(w[i]) + "' refers past the data read so far");
                        ref[part] = resolved;
                    }
                    if (slash == std::string_view::npos) break;
                    rest = rest.substr(slash + 1);
                }
                if (ref[2] < 0) missingNormal = true;
                const auto key3 = std::make_tuple(ref[0], ref[1], ref[2]);
                auto it = corners.find(key3);
                // Corners that repeat a triple share a vertex; a position used with two normals
                // becomes two vertices, which keeps hard edges.
                if (it == corners.end()) {
                    mesh->vertices.push_back(positions[ref[0]]);
                    mesh->colors.push_back(colors[ref[0]]);
                    mesh->uv.push_back(ref[1] >= 0 ? uvs[ref[1]] : Vector2(0.0f));
                    mesh->normals.push_back(ref[2] >= 0 ? normals[ref[2]] : Vector3(0.0f));
                    it = corners.emplace(key3, static_cast<uint32_t>(mesh->vertices.size() - 1)).first;
                }
                polygon.push_back(it->second);
            }
            // A fan: right for the convex polygons modelling tools write.
            for (size_t i = 1; i + 1 < polygon.size(); ++i)
                mesh->indices.insert(mesh->indices.end(), {polygon[0], polygon[i], polygon[i + 1]});
        }
        // Groups, objects, smoothing and material statements do not change the geometry.
    }
    if (mesh->indices.empty()) Broken(file, "no faces");
    if (!anyColor) mesh->colors.clear();
    // One corner without a normal is enough to replace them all, including the ones the file gave.
    if (missingNormal) {
        mesh->RecalculateNormals();
    } else {
        for (Vector3& n : mesh->normals) {
            const float len = glm::length(n);
            n = len > 1e-12f ? n / len : math::Up();
        }
    }
    return mesh;
}

// ---- generated meshes described in JSON

struct MeshPart {
    std::string primitive;
    std::string mesh;  // another mesh resource, instead of a primitive
    std::vector<float> size;
    float radius = 0;
    float height = 0;
    int sides = 16;
    int segments = 0;  // 0: the primitive's default
    int rings = 12;
    int sectors = 16;
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    Color color = Color::White();
    // Tells a colour given as white from none given; DescriptionFromText needs the difference to
    // decide whether to keep the colour list.
    bool hasColor = false;

    static void Reflect(Fields<MeshPart>& f) {
        f("primitive", &MeshPart::primitive)("mesh", &MeshPart::mesh)("size", &MeshPart::size)(
            "radius", &MeshPart::radius)("height", &MeshPart::height)("sides", &MeshPart::sides)(
            "segments", &MeshPart::segments)("rings", &MeshPart::rings)("sectors", &MeshPart::sectors)(
            "position", &MeshPart::position)("rotation", &MeshPart::rotation)("scale", &MeshPart::scale);
        f.Property(
            "color", [](const MeshPart& p) { return p.color; },
            [](MeshPart& p, const Color& c) {
                p.color = c;
                p.hasColor = true;
            });
    }
};

// The top level is a part itself: without "parts" it describes the one shape, with them its
// placement and colour apply to the whole.
struct MeshDescription : MeshPart {
    std::vector<MeshPart> parts;

    static void Reflect(Fields<MeshDescription>& f) { f.Inherit<MeshPart>()("parts", &MeshDescription::parts); }
};

// Meshes being loaded on this thread, so a description that includes itself fails instead of recursing.
thread_local std::set<std::string> t_loading;

// Which keys each primitive takes besides placement and colour, so a stray "sides" on a box is caught.
void CheckKeys(const Json& json, const MeshPart& part, ReadContext& ctx) {
    static const std::map<std::string, std::set<std::string>> kTaken{
        {"Box", {"size"}},
        {"Wedge", {"size"}},
        {"RoundedBox", {"size", "radius", "segments"}},
        {"Plane", {"size", "segments"}},
        {"Cylinder", {"radius", "height", "sides"}},
        {"Sphere", {"radius", "rings", "sectors"}},
        {"", {}},  // a "mesh" part
    };
    static const std::set<std::string> kCommon{"primitive", "mesh", "position", "rotation", "scale", "color", "parts"};
    if (part.mesh.empty() && part.primitive.empty()) return;  // BuildPart says what is missing
    auto taken = kTaken.find(part.mesh.empty() ? part.primitive : "");
    if (taken == kTaken.end()) return;  // BuildPart names the unknown primitive
    // Walks the JSON and not the part, because the part's defaults hide whether a key was written:
    // sides of 16 may be given or left out.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (kCommon.count(it.key()) || taken->second.count(it.key())) continue;
        const std::string what = part.mesh.empty() ? "a " + part.primitive : "a mesh part";
        ctx.Fail("\"" + it.key() + "\" does not apply to " + what);
    }
}

// Far above what any content uses (64 sides, 8 segments, 38 parts), and low enough that a description can never
// ask for more memory than a mesh of kMaxVertices takes.
constexpr int kMaxSides = 512;
constexpr int kMaxSegments = 64;
// Also the limit for sectors. The largest sphere then has 513 * 513 = 263,169 vertices, well under
// kMaxVertices.
constexpr int kMaxRings = 512;
constexpr size_t kMaxParts = 1024;
constexpr size_t kMaxVertices = 1'000'000;

// Checks the upper end alone. Low values are handled later: the Mesh functions raise them to their
// minimum, and segments of 0 or less mean the default.
void CheckCount(int value, int maximum, const char* field, const std::string& primitive, ReadContext& ctx) {
    if (value > maximum)
        ctx.Fail("'" + primitive + "' \"" + field + "\" " + std::to_string(value) + " is above the limit of " +
                 std::to_string(maximum));
}

std::shared_ptr<Mesh> BuildPart(const MeshPart& part, ReadContext& ctx) {
    CheckCount(part.sides, kMaxSides, "sides", part.primitive, ctx);
    CheckCount(part.segments, kMaxSegments, "segments", part.primitive, ctx);
    CheckCount(part.rings, kMaxRings, "rings", part.primitive, ctx);
    CheckCount(part.sectors, kMaxRings, "sectors", part.primitive, ctx);
    auto needSize = [&](size_t n) {
        if (part.size.size() != n)
            ctx.Fail("'" + part.primitive + "' needs \"size\" with " + std::to_string(n) + " numbers");
        for (float s : part.size)
            if (!(s > 0)) ctx.Fail("sizes must be positive");
        // Two numbers go to x and z: [4, 6] becomes (4, 0, 6).
        return n == 3 ? Vector3(part.size[0], part.size[1], part.size[2]) : Vector3(part.size[0], 0, part.size[1]);
    };
    auto needPositive = [&](float v, const char* what) {
        if (!(v > 0)) ctx.Fail("'" + part.primitive + "' needs a positive \"" + what + "\"");
        return v;
    };
    if (!part.mesh.empty()) {
        if (!part.primitive.empty()) ctx.Fail("a part is either a \"primitive\" or a \"mesh\", not both");
        std::shared_ptr<Mesh> loaded;
        try {
            loaded = Resources::Load<Mesh>(part.mesh);
        } catch (const ContentError& e) {
            ctx.Fail("mesh '" + part.mesh + "' is broken: " + e.what());
        }
        if (!loaded) ctx.Fail("missing mesh '" + part.mesh + "'");
        // This mesh may be in use elsewhere, so callers must copy from it and not change it.
        return loaded;
    }
    const std::string& p = part.primitive;
    if (p == "Box") return Mesh::Box(needSize(3));
    if (p == "Wedge") return Mesh::Wedge(needSize(3));
    if (p == "RoundedBox")
        return Mesh::RoundedBox(needSize(3), needPositive(part.radius, "radius"),
                                part.segments > 0 ? part.segments : 3);
    if (p == "Plane") {
        const Vector3 s = needSize(2);
        const int seg = part.segments > 0 ? part.segments : 1;
        return Mesh::Plane(s.x, s.z, seg, seg);
    }
    if (p == "Cylinder")
        return Mesh::Cylinder(needPositive(part.radius, "radius"), needPositive(part.height, "height"), part.sides);
    if (p == "Sphere") return Mesh::Sphere(needPositive(part.radius, "radius"), part.rings, part.sectors);
    if (p.empty()) ctx.Fail("expected \"primitive\", \"mesh\" or \"parts\"");
    // No return follows, so this relies on Fail not coming back.
    ctx.Fail("unknown primitive '" + p + "' (Box, Wedge, RoundedBox, Plane, Cylinder, Sphere)");
}

// Appends `part` placed by position, rotation and scale, painted `color`.
void Append(Mesh& out, const Mesh& part, const MeshPart& place, const Color& color) {
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    // With scale (2, 1, 1), a face along (1, -1, 0) comes to lie along (2, -1, 0). Its normal (1,
    // 1, 0) times the inverse scale is (0.5, 1, 0), and 2 * 0.5 - 1 * 1 = 0, so it is still
    // perpendicular; scaling the normal like the points would give (2, 1, 0), which is not.
    const Vector3 inverseScale = 1.0f / place.scale;
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        out.vertices.push_back(place.position + place.rotation * (part.vertices[i] * place.scale));
        const Vector3 n = i < part.normals.size() ? part.normals[i] : math::Up();
        // Normals take the inverse scale, so they stay perpendicular on stretched parts.
        out.normals.push_back(glm::normalize(place.rotation * (n * inverseScale)));
        out.uv.push_back(i < part.uv.size() ? part.uv[i] : Vector2(0.0f));
        const Color own = i < part.colors.size() ? part.colors[i] : Color::White();
        out.colors.push_back(Color(own.r * color.r, own.g * color.g, own.b * color.b, own.a * color.a));
    }
    // A mirroring scale turns triangles inside out unless their order flips too.
    const bool mirrored = place.scale.x * place.scale.y * place.scale.z < 0;
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const uint32_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
        // One or three negative factors mirror the part. Two amount to a half turn, their product
        // is positive and the order stays.
        if (mirrored) {
            out.indices.insert(out.indices.end(), {base + a, base + c, base + b});
        } else {
            out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
        }
    }
}

// Appends, unless the mesh would grow past kMaxVertices.
void AppendBounded(Mesh& out, const Mesh& part, const MeshPart& place, const Color& color, ReadContext& ctx) {
    // Subtracting on the right avoids an overflowing sum, and does not wrap because the meshes
    // passed as out are grown through this function and so stay within the limit. With 900,000
    // vertices present, a part of 100,001 fails.
    if (part.vertices.size() > kMaxVertices - out.vertices.size())
        ctx.Fail("more than " + std::to_string(kMaxVertices) + " vertices");
    Append(out, part, place, color);
}

std::shared_ptr<Mesh> DescriptionFromText(std::string_view text, const std::string& file, std::string_view path) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        throw ContentError(file + ": not valid JSON: " + e.what());
    }
    const std::string key(path);
    // A description that leads back to itself, directly or through other meshes, finds its path
    // still in the set.
    if (!t_loading.insert(key).second) throw ContentError(file + ": the mesh includes itself");
    // Takes the path out again on return and on throw alike. It is created after the insert
    // succeeded, so a failed nested attempt leaves the outer load's mark in place.
    struct Unmark {
        std::string key;
        ~Unmark() { t_loading.erase(key); }
    } unmark{key};

    ReadContext ctx;
    ctx.where = file;
    MeshDescription desc;
    ReadFields(FieldsOf<MeshDescription>(), &desc, json, ctx, "mesh description");
    auto mesh = std::make_shared<Mesh>();
    // Tests for the key and not for an empty list, so "parts": [] gets its own message below.
    if (!json.contains("parts")) {
        CheckKeys(json, desc, ctx);
        std::shared_ptr<Mesh> single = BuildPart(desc, ctx);
        // The built mesh is copied even when it is the whole result, so a mesh obtained from
        // Resources stays as it was.
        AppendBounded(*mesh, *single, desc, desc.color, ctx);
        // Append fills in a colour for each vertex; with no paint and no colours in the source
        // they are all white and can go.
        if (!desc.hasColor && single->colors.empty()) mesh->colors.clear();
        return mesh;
    }
    if (desc.parts.empty()) ctx.Fail("\"parts\" is empty");
    if (desc.parts.size() > kMaxParts)
        ctx.Fail(std::to_string(desc.parts.size()) + " parts, above the limit of " + std::to_string(kMaxParts));
    for (auto it = json.begin(); it != json.end(); ++it) {
        static const std::set<std::string> kAroundParts{"parts", "position", "rotation", "scale", "color"};
        if (!kAroundParts.count(it.key()))
            ctx.Fail("\"" + it.key() + "\" does not go with \"parts\" (the parts take their own)");
    }
    const std::string where = ctx.where;
    for (size_t i = 0; i < desc.parts.size(); ++i) {
        ctx.where = where + ": parts[" + std::to_string(i) + "]";
        const MeshPart& part = desc.parts[i];
        CheckKeys(json["parts"][i], part, ctx);
        std::shared_ptr<Mesh> built = BuildPart(part, ctx);
        // A whole description's own placement applies on top of each part's.
        Mesh placed;
        AppendBounded(placed, *built, part, part.color, ctx);
        // The whole's placement works on vertices already placed by the part: a part at (1, 0, 0)
        // in a description with scale 2 and position (0, 1, 0) ends up at (2, 1, 0). The two
        // colours multiply.
        AppendBounded(*mesh, placed, desc, desc.color, ctx);
    }
    return mesh;
}

std::shared_ptr<Mesh> ParseDescription(const std::filesystem::path& file, std::string_view path) {
    return DescriptionFromText(ReadText(file), file.string(), path);
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool RegisterLoader() {
    Resources::RegisterLoader<Mesh>(
        {".mesh.json", ".obj"}, [](const std::filesystem::path& file, std::string_view path) {
            // The name is lowered first, so "A.OBJ" counts as OBJ; anything else is read as a
            // description.
            std::shared_ptr<Mesh> mesh =
                EndsWith(Lower(file.filename().string()), ".obj") ? ParseObj(file) : ParseDescription(file, path);
            mesh->SetResourcePath(std::string(path));
            return mesh;
        });
    return true;
}

// Runs during static initialisation, where the order between source files is not fixed, so
// RegisterLoader must work before other files' globals are set up.
[[maybe_unused]] const bool g_loaderRegistered = RegisterLoader();

}  // namespace

std::shared_ptr<Mesh> Mesh::LoadAsset(std::string_view path) {
    return Resources::Load<Mesh>(path);
}

void RegisterMeshCheck() {
    // A function-local static: the check is registered once, however often this is called.
    static const bool registered = [] {
        RegisterAssetCheck([](std::ostream& report) {
            int errors = 0;
            // A broken mesh is reported and counted, and the loop goes on, so one run lists them
            // all.
            for (const std::string& path : Resources::List<Mesh>()) {
                try {
                    if (!Mesh::LoadAsset(path)) throw ContentError(path + ": cannot be found");
                } catch (const std::exception& e) {
                    report << "error: " << e.what() << "\n";
                    ++errors;
                }
            }
            return errors;
        });
        return true;
    }();
    (void)registered;
}

// where serves both as the label in messages and as the name for the inclusion check, so it must
// not equal the path of a mesh the description includes.
std::shared_ptr<Mesh> Mesh::FromDescription(std::string_view json, const std::string& where) {
    return DescriptionFromText(json, where, where);
}

}  // namespace engine
