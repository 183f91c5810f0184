/*
 * Checks mesh generators and the mesh loader through geometry: counts, bounds, triangle winding
 * and normals. The first half builds shapes in memory, several of them from one shared table of
 * expected results. The second half writes OBJ text or JSON descriptions into a temporary folder,
 * makes that folder the resource root and loads them by a name without extension. Bad input must
 * end in a ContentError whose text holds the file's path and, where a message is checked, the
 * problem. Tests that rewrite one file under the same name clear the resource cache before each
 * load.
 */
#include "engine/geometry/Mesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/os/TempFolder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Uses EXPECT checks, so a mismatch reports each wrong component and the calling test goes on. The
// default tolerance leaves room for rounding in rotated or curved shapes.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Here t is the position of a triangle's first corner in the index list, so callers step by 3, and
// the third triangle starts at t = 6. The cross product stays unnormalised: its direction follows
// the winding order, and its length is twice the triangle's area, near zero for a degenerate one.
Vector3 FaceNormal(const Mesh& m, size_t t) {
    const Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
    return glm::cross(b - a, c - a);
}

struct PrimitiveCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    size_t vertices;
    size_t triangles;
    Vector3 min, max;
    Vector3 inside;  // a point inside the (convex) solid, for the outward checks
};

// The table is built once, on the first call, but a mesh is made when a test calls make. Vertices
// are doubled along hard edges: the box has 6 sides of 4, the wedge 3 quads and 2 triangles, 3 * 4
// + 2 * 3 = 18. The cylinder and the sphere have a corner every 45 degrees, so they touch the x
// and z axes and fill their bounds exactly; 6 sides would miss one axis.
const std::vector<PrimitiveCase>& Primitives() {
    static const std::vector<PrimitiveCase> cases{
        {"Box",
         [] {
             return Mesh::Box({2, 4, 6});
         },
         24,
         12,
         {-1, -2, -3},
         {1, 2, 3},
         {0, 0, 0}},
        {"Wedge",
         [] {
             return Mesh::Wedge({2, 1, 4});
         },
         18,
         8,
         {-1, 0, -2},
         {1, 1, 2},
         {0, 0.3f, 1}},
        {"Cylinder", [] { return Mesh::Cylinder(1, 2, 8); }, 36, 32, {-1, -1, -1}, {1, 1, 1}, {0, 0, 0}},
        {"Sphere", [] { return Mesh::Sphere(1, 6, 8); }, 63, 80, {-1, -1, -1}, {1, 1, 1}, {0, 0, 0}},
        {"RoundedBox",
         [] {
             return Mesh::RoundedBox({2, 3, 4}, 0.5f, 2);
         },
         216,
         300,
         {-1, -1.5f, -2},
         {1, 1.5f, 2},
         {0, 0, 0}},
    };
    return cases;
}

TEST(MeshTest, PrimitivesHaveTheirCountsAndBounds) {
    for (const PrimitiveCase& c : Primitives()) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        EXPECT_EQ(mesh->vertices.size(), c.vertices);
        EXPECT_EQ(mesh->indices.size(), c.triangles * 3);
        // Normals and UVs run parallel to the positions, so one vertex number must be valid in all
        // three arrays.
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
        EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
        const Bounds b = mesh->bounds();
        ExpectVec(b.min(), c.min);
        ExpectVec(b.max(), c.max);
    }
}

TEST(MeshTest, PrimitivesFaceOutwardWithUnitNormalsAndUnitUvs) {
    for (const PrimitiveCase& c : Primitives()) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            const Vector3 face = FaceNormal(*mesh, t);
            // Fatal, because a triangle without area has no direction and the checks below would
            // mean nothing for it. The sphere may not emit collapsed triangles at its poles: 6
            // rings and 8 sectors give 8 * (6 - 1) * 2 = 80, not 96.
            ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << t / 3;
            const Vector3 centroid = (mesh->vertices[mesh->indices[t]] + mesh->vertices[mesh->indices[t + 1]] +
                                      mesh->vertices[mesh->indices[t + 2]]) /
                                     3.0f;
            // In a convex solid, the vector from an inner point to a face's centroid leans the
            // same way as the outward normal, so a positive product proves the winding. The point
            // must be strictly inside: the origin lies on the wedge's bottom face, where the
            // product would be 0, hence its own point (0, 0.3, 1).
            EXPECT_GT(glm::dot(face, centroid - c.inside), 0) << "triangle " << t / 3 << " faces inward";
            for (int k = 0; k < 3; ++k) {
                // On curved shapes a vertex normal differs from the face direction, so it need
                // only point to the same side of the triangle.
                EXPECT_GT(glm::dot(mesh->normals[mesh->indices[t + k]], face), 0) << "triangle " << t / 3;
            }
        }
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            EXPECT_NEAR(glm::length(mesh->normals[i]), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(mesh->normals[i], mesh->vertices[i] - c.inside), 0) << "vertex " << i;
            EXPECT_TRUE(mesh->uv[i].x >= 0 && mesh->uv[i].x <= 1 && mesh->uv[i].y >= 0 && mesh->uv[i].y <= 1);
        }
    }
}

TEST(MeshTest, BoxHasFourVerticesOnEachSideFacingThatSide) {
    auto box = Mesh::Box({1, 1, 1});
    for (Vector3 axis : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, -1, 0), Vector3(0, 0, 1),
                         Vector3(0, 0, -1)}) {
        int count = 0;
        for (size_t i = 0; i < box->vertices.size(); ++i) {
            // Picks a side's vertices by their normals. Normals averaged over a cube's corner
            // would give about 0.577 along three axes and match none, so a count of 4 also shows
            // that sides do not share corners.
            if (glm::dot(box->normals[i], axis) > 0.999f) {
                ++count;
                EXPECT_NEAR(glm::dot(box->vertices[i], axis), 0.5f, 1e-6f);
            }
        }
        EXPECT_EQ(count, 4) << axis.x << "," << axis.y << "," << axis.z;
    }
}

TEST(MeshTest, PlaneIsAnUpwardGrid) {
    // A grid of 2 by 3 cells has 3 * 4 = 12 vertices and 2 * 3 * 2 = 12 triangles. The 4 by 2 size
    // is centred on the origin in x and z.
    auto plane = Mesh::Plane(4, 2, 2, 3);
    EXPECT_EQ(plane->vertices.size(), 12u);
    EXPECT_EQ(plane->indices.size(), 12u * 3);
    ExpectVec(plane->bounds().min(), {-2, 0, -1});
    ExpectVec(plane->bounds().max(), {2, 0, 1});
    for (size_t t = 0; t < plane->indices.size(); t += 3) EXPECT_GT(FaceNormal(*plane, t).y, 0);
}

TEST(MeshTest, RecalculateNormalsRestoresTheFlatNormalsOfSplitFaces) {
    auto box = Mesh::Box({1, 2, 3});
    const auto original = box->normals;
    const uint64_t version = box->version();
    // Zeroed first, so the comparison below can pass only with freshly computed normals. They come
    // out flat because each box vertex belongs to a single side and has no neighbouring side to
    // average with.
    box->normals.assign(box->normals.size(), Vector3(0.0f));
    box->RecalculateNormals();
    ASSERT_EQ(box->normals.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) ExpectVec(box->normals[i], original[i]);
    // Recalculating counts as a change to the mesh, so its version has to move forward.
    EXPECT_GT(box->version(), version);
}

TEST(MeshTest, BoundsGrowToContainEncapsulatedPoints) {
    // Starts as a single point and grows per axis: (3, 0, 1) stretches it to x 1..3 and y 0..1,
    // then (1, 2, -1) raises the top of y to 2 and lowers z to -1.
    Bounds b{{1, 1, 1}, {0, 0, 0}};
    b.Encapsulate({3, 0, 1});
    b.Encapsulate({1, 2, -1});
    ExpectVec(b.min(), {1, 0, -1});
    ExpectVec(b.max(), {3, 2, 1});
    EXPECT_TRUE(b.Contains({2, 1, 0}));
    EXPECT_FALSE(b.Contains({0.9f, 1, 0}));
    // A mesh without vertices reports zero extents, not an inverted or infinite box.
    EXPECT_EQ(Mesh().bounds().extents, Vector3(0.0f));
}

// ---- files ----------------------------------------------------------------------------------------------

class MeshFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is shared by the whole process, so the old value is kept and put back in
        // TearDown. That runs before the fixture's members are destroyed, so the root stops naming
        // this folder while folder_ still exists.
        previousRoot_ = Resources::Root();
        Resources::SetRoot(folder_.path());
    }
    void TearDown() override { Resources::SetRoot(previousRoot_); }

    // Returns the full path so that a test can look for it in an error message. The stream is a
    // temporary that closes at the end of its statement, so the text is written out before a load
    // can follow.
    std::filesystem::path Write(const std::string& relative, const std::string& text) {
        const auto file = folder_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }

    testing::TempFolder folder_;
    std::filesystem::path previousRoot_;
};

TEST_F(MeshFileTest, ObjQuadIsTriangulatedAndNegativeIndicesCountBack) {
    // The corners run 1, 4, 3, 2 because that order makes the quad face up. Seven positions have
    // been read by the last face, so -3, -1, -2 mean 5, 7, 6, and normal -1 is the second one, (0,
    // 2, 0), which must come out with unit length.
    Write("Meshes/Tile.obj",
          "# a unit quad and a triangle written with relative indices\n"
          "o Tile\n"
          "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n"
          "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
          "vn 0 1 0\n"
          "f 1/1/1 4/4/1 3/3/1 2/2/1\n"
          "v 5 0 0\nv 6 0 0\nv 5 0 1\n"
          "vn 0 2 0\n"
          "s off\n"
          "f -3//-1 -1//-1 -2//-1\n");
    auto mesh = Mesh::LoadAsset("Meshes/Tile");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->resourcePath(), "Meshes/Tile");
    ASSERT_EQ(mesh->indices.size(), 9u) << "a quad makes two triangles, plus one";
    EXPECT_EQ(mesh->vertices.size(), 7u) << "corners shared by both quad triangles are one vertex";
    for (size_t t = 0; t < mesh->indices.size(); t += 3) EXPECT_GT(FaceNormal(*mesh, t).y, 0);
    for (const Vector3& n : mesh->normals) ExpectVec(n, {0, 1, 0});
    EXPECT_EQ(mesh->vertices[mesh->indices[6]], Vector3(5, 0, 0));
    EXPECT_EQ(mesh->vertices[mesh->indices[7]], Vector3(5, 0, 1));
    EXPECT_EQ(mesh->vertices[mesh->indices[8]], Vector3(6, 0, 0));
    // The second index is the quad's corner 4/4/1, so its UV is the fourth vt line, taken over
    // without flipping v.
    EXPECT_EQ(mesh->uv[mesh->indices[1]], Vector2(0, 1));
    EXPECT_TRUE(mesh->colors.empty());
}

TEST_F(MeshFileTest, ObjWithoutNormalsGetsComputedOnes) {
    // The winding sets the expected normal: (0, 1, 0) cross (1, 0, 0) is (0, 0, -1).
    Write("Meshes/Tri.obj", "v 0 0 0\nv 0 1 0\nv 1 0 0\nvt 0 0\nvt 0 1\nvt 1 0\nf 1/1 2/2 3/3\n");
    auto mesh = Mesh::LoadAsset("Meshes/Tri");
    ASSERT_TRUE(mesh);
    for (const Vector3& n : mesh->normals) ExpectVec(n, {0, 0, -1});
}

TEST_F(MeshFileTest, BrokenObjNamesTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // In order: a face naming a third vertex when there are two, a coordinate that is no number, a
    // face with two corners, a file without faces, and a relative index -4 that reaches back past
    // the first of three vertices.
    for (const Case& c : {Case{"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3"}, Case{"v 0 0 0\nv 1 x 0\n", "line 2"},
                          Case{"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\n", "line 4"}, Case{"v 0 0 0\n", "no faces"},
                          Case{"v 0 0 0\nv 1 0 0\nv 1 1 0\nf -4 1 2\n", "line 4"}}) {
        const auto file = Write("Meshes/Bad.obj", c.text);
        // Each case reuses one path, so a cached result or failure must not stand in for reading
        // the new text.
        Resources::ClearCache();
        try {
            Mesh::LoadAsset("Meshes/Bad");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(file.string()));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

TEST_F(MeshFileTest, DescribedPrimitiveIsFoundWithoutItsDoubleExtension) {
    // Stripping just the last extension would leave Ramp.mesh, so the lookup has to match the
    // whole .mesh.json ending. The wedge stands on y = 0 and is centred in x and z, so size (4, 1,
    // 6) has its maximum at (2, 1, 3).
    Write("Meshes/Ramp.mesh.json", R"({"primitive": "Wedge", "size": [4, 1, 6]})");
    auto ramp = Mesh::LoadAsset("Meshes/Ramp");
    ASSERT_TRUE(ramp);
    EXPECT_EQ(ramp->resourcePath(), "Meshes/Ramp");
    EXPECT_EQ(ramp->vertices.size(), 18u);
    ExpectVec(ramp->bounds().max(), {2, 1, 3});
    EXPECT_TRUE(ramp->colors.empty());
}

TEST_F(MeshFileTest, PartsMergeIntoOneMeshWithTheirPlacesAndColours) {
    Write("Meshes/Car.mesh.json", R"({"parts": [
        {"primitive": "Box", "size": [2, 1, 4], "position": [0, 0.5, 0], "color": "#ff0000"},
        {"primitive": "Cylinder", "radius": 0.5, "height": 0.4, "sides": 8, "position": [1.2, 0, 1.5],
         "rotation": [0, 0, 90], "color": [0.1, 0.1, 0.1, 1]},
        {"primitive": "Sphere", "radius": 0.25, "position": [0, 0, -3], "scale": [1, 2, 1]}
    ]})");
    auto car = Mesh::LoadAsset("Meshes/Car");
    ASSERT_TRUE(car);
    // Parts are appended in file order, so these counts also give each part's first vertex. The
    // sphere names no rings or sectors; 13 * 17 vertices and 16 * 22 triangles correspond to 12
    // rings and 16 sectors.
    const size_t box = 24, wheel = 36, light = 13 * 17;
    ASSERT_EQ(car->vertices.size(), box + wheel + light);
    ASSERT_EQ(car->colors.size(), car->vertices.size());
    EXPECT_EQ(car->indices.size(), (12 + 32 + 16 * 22) * 3u);
    EXPECT_EQ(car->colors[0], Color(1, 0, 0, 1));
    EXPECT_EQ(car->colors[box], Color(0.1f, 0.1f, 0.1f, 1));
    // One coloured part gives the whole mesh a colour array, so the uncoloured sphere is filled in
    // with white.
    EXPECT_EQ(car->colors.back(), Color::White());
    // The box spans x -1..1, y 0..1, z -2..2. The turned wheel spans x 1..1.4 and y -0.5..0.5, and
    // the sphere, doubled in height, reaches z = -3.25.
    ExpectVec(car->bounds().min(), {-1, -0.5f, -3.25f});
    ExpectVec(car->bounds().max(), {1.4f, 1, 2});

    // The wheel is turned onto its side: its caps now face along x.
    const Vector3 capNormal = car->normals[box + 18];
    // The first 18 wheel vertices are its barrel, 9 pairs for 8 sides, so vertex 18 is on a cap.
    // Either cap will do, hence the absolute value.
    EXPECT_NEAR(std::abs(capNormal.x), 1.0f, 1e-5f);
    // Every triangle still faces away from its own part.
    for (size_t t = 0; t < car->indices.size(); t += 3) {
        // One corner is enough to tell the part, because a triangle does not join vertices of
        // different parts.
        const uint32_t v = car->indices[t];
        const Vector3 centre = v < box           ? Vector3(0, 0.5f, 0)
                               : v < box + wheel ? Vector3(1.2f, 0, 1.5f)
                                                 : Vector3(0, 0, -3);
        const Vector3 centroid =
            (car->vertices[v] + car->vertices[car->indices[t + 1]] + car->vertices[car->indices[t + 2]]) / 3.0f;
        EXPECT_GT(glm::dot(FaceNormal(*car, t), centroid - centre), 0) << "triangle " << t / 3;
    }
}

TEST_F(MeshFileTest, BrokenDescriptionsNameTheFileAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Apart from broken JSON, the cases cover missing or misplaced keys, an empty part list, a
    // cycle and counts above their limits.
    for (const Case& c :
         {Case{R"({"primitive": "Torus", "radius": 1})", "unknown primitive 'Torus'"},
          Case{R"({"primitive": "Box", "size": [1, 2]})", "needs \"size\" with 3 numbers"},
          Case{R"({"primitive": "Box", "size": [1, 2, 3], "colour": "#fff"})", "colour"},
          Case{R"({"parts": [{"primitive": "Sphere"}]})", "parts[0]"},
          Case{R"({"primitive": "Box", "size": [1, 1, 1], "sides": 8})", "\"sides\" does not apply"},
          Case{R"({"size": [1, 1, 1], "parts": [{"mesh": "Meshes/Other"}]})", "does not go with \"parts\""},
          Case{R"({"parts": []})", "\"parts\" is empty"},
          Case{R"({"parts": [{"mesh": "Meshes/Loop"}]})", "includes itself"},
          Case{R"({"primitive": "Box", )", "not valid JSON"},
          // A number too large for any type is the JSON reader's out-of-range error, not a parse error.
          Case{R"({"primitive": "Box", "size": [1E999999, 1, 1]})", "not valid JSON"},
          // Counts that would have the loader allocate without bound.
          Case{R"({"primitive": "Cylinder", "radius": 1, "height": 1, "sides": 2000000000})",
               "\"sides\" 2000000000 is above the limit of 512"},
          Case{R"({"primitive": "Sphere", "radius": 1, "rings": 100000, "sectors": 100000})",
               "\"rings\" 100000 is above the limit"},
          Case{R"({"primitive": "Sphere", "radius": 1, "rings": 8, "sectors": 70000})",
               "\"sectors\" 70000 is above the limit"},
          Case{R"({"primitive": "RoundedBox", "size": [1, 1, 1], "radius": 0.1, "segments": 1000000})",
               "\"segments\" 1000000 is above the limit of 64"},
          Case{R"({"primitive": "Plane", "size": [1, 1], "segments": 65536})", "\"segments\" 65536 is above"}}) {
        // The name matters: the case whose part is Meshes/Loop refers to this very file and so
        // forms a cycle.
        const auto file = Write("Meshes/Loop.mesh.json", c.text);
        Resources::ClearCache();
        try {
            Mesh::LoadAsset("Meshes/Loop");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(file.string()));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

// Each part is within its bounds, but together they would make a mesh far larger than any content needs.
TEST_F(MeshFileTest, ADescriptionStopsAtTheVertexLimit) {
    std::string parts;
    // One such sphere has 201 * 201 = 40401 vertices. Twenty-four make 969,624 and the
    // twenty-fifth passes the million, so the total must be checked across parts.
    for (int i = 0; i < 40; ++i)
        parts += std::string(i ? "," : "") + R"({"primitive": "Sphere", "radius": 1, "rings": 200, "sectors": 200})";
    const auto file = Write("Meshes/Huge.mesh.json", R"({"parts": [)" + parts + "]}");
    try {
        Mesh::LoadAsset("Meshes/Huge");
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
        EXPECT_THAT(e.what(), HasSubstr("more than 1000000 vertices"));
    }
    std::string many;
    // These 1025 boxes have just 24,600 vertices, so the vertex limit cannot be what refuses them;
    // the number of parts is bounded as well.
    for (int i = 0; i < 1025; ++i) many += std::string(i ? "," : "") + R"({"primitive": "Box", "size": [1, 1, 1]})";
    Write("Meshes/Many.mesh.json", R"({"parts": [)" + many + "]}");
    EXPECT_THROW(Mesh::LoadAsset("Meshes/Many"), ContentError);
}

TEST_F(MeshFileTest, PartsCanReuseAnotherMeshFile) {
    Write("Meshes/Wheel.mesh.json", R"({"primitive": "Cylinder", "radius": 0.4, "height": 0.3, "color": "#202020"})");
    Write("Meshes/Axle.mesh.json", R"({"parts": [
        {"mesh": "Meshes/Wheel", "position": [-1, 0, 0], "rotation": [0, 0, 90]},
        {"mesh": "Meshes/Wheel", "position": [1, 0, 0], "rotation": [0, 0, 90]}]})");
    auto axle = Mesh::LoadAsset("Meshes/Axle");
    auto wheel = Mesh::LoadAsset("Meshes/Wheel");
    ASSERT_TRUE(axle && wheel);
    EXPECT_EQ(axle->vertices.size(), 2 * wheel->vertices.size());
    // Turned by 90 degrees, the wheel's height of 0.3 lies along x, so the right one ends at 1 +
    // 0.15.
    ExpectVec(axle->bounds().max(), {1.15f, 0.4f, 0.4f});
    // The axle sets no colour, so the one given in the wheel's own file must carry over.
    EXPECT_NEAR(axle->colors.front().r, 0x20 / 255.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
