/*
 * Checks reading and writing structs as JSON through their static Reflect functions, which list
 * field names with member pointers. Tuning holds a colour, a rotation, a layer mask, an enum, a
 * nested struct and a vector, so one type exercises the conversions. ReadError parses text into a
 * Tuning and turns a ContentError into a string the tests can compare. Layer names in the JSON
 * resolve against the shared Layers table, so the fixture defines Car and Road first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/Reflect.h"
#include "engine/core/EnumNames.h"

namespace engine {

// One list feeds both the enum and its name table, so an enumerator added here gets its name
// without a second edit.
#define TEST_SURFACES(X) X(Asphalt) X(Dirt) X(Ice)
enum class Surface { TEST_SURFACES(ENGINE_ENUMERATOR) };

}  // namespace engine

// Used at global scope, which is why the engine namespace closes before it and opens again after.
ENGINE_ENUM_NAMES_OF(engine::Surface, TEST_SURFACES);

namespace engine {
namespace {

using ::testing::HasSubstr;

struct Grip {
    float front = 0;
    float rear = 0;
    // Each call on f returns something callable again, which lets the fields chain in one
    // expression.
    static void Reflect(Fields<Grip>& f) { f("front", &Grip::front)("rear", &Grip::rear); }
};

struct Tuning {
    Color paint;
    Quaternion tilt{1, 0, 0, 0};
    LayerMask hits;
    Surface surface = Surface::Asphalt;
    Grip grip;
    std::vector<Vector3> points;
    static void Reflect(Fields<Tuning>& f) {
        f("paint", &Tuning::paint)("tilt", &Tuning::tilt)("hits", &Tuning::hits)("surface", &Tuning::surface)(
            "grip", &Tuning::grip)("points", &Tuning::points);
    }
};

class ContentReflect : public ::testing::Test {
protected:
    void SetUp() override {
        Layers::Reset();
        Layers::Define(8, "Car");
        Layers::Define(9, "Road");
    }
    void TearDown() override { Layers::Reset(); }

    // The error message of reading `values` into a Tuning, or "" when it reads.
    std::string ReadError(const char* values, Tuning& out) {
        ReadContext ctx;
        ctx.where = "Cars/Car01.json: Car01";
        try {
            // The last argument is the type name that an unknown-field message quotes. A nested
            // struct gets "record" there instead.
            ReadFields(FieldsOf<Tuning>(), &out, Json::parse(values), ctx, "Tuning");
        } catch (const ContentError& e) {
            // Nested fields add to the place in the message, yet the caller's context must come
            // back unchanged even when reading ends in an exception.
            EXPECT_EQ(ctx.where, "Cars/Car01.json: Car01") << "the context keeps its place";
            return e.what();
        }
        return "";
    }
};

TEST_F(ContentReflect, ReadsEveryKindOfValue) {
    Tuning t;
    const std::string error = ReadError(R"({
        "paint": "#ff800040", "tilt": [0, 90, 0], "hits": ["Car", "Road"], "surface": "Ice",
        "grip": {"front": 1.5, "rear": 1.25}, "points": [[1, 2, 3], [4, 5, 6]]
    })",
                                        t);
    ASSERT_EQ(error, "");
    // Hex pairs are divided by 255: 80 is 128 / 255 and the fourth pair, 40, is an alpha of 64 /
    // 255.
    EXPECT_EQ(t.paint, (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
    EXPECT_NEAR(math::ToEuler(t.tilt).y, 90, 1e-3f);
    EXPECT_EQ(t.hits.value, (1u << 8) | (1u << 9));
    EXPECT_EQ(t.surface, Surface::Ice);
    EXPECT_FLOAT_EQ(t.grip.rear, 1.25f);
    ASSERT_EQ(t.points.size(), 2u);
    EXPECT_EQ(t.points[1], Vector3(4, 5, 6));

    // Reads into the same Tuning again. Three numbers make a colour with alpha 1, and a plain
    // number is taken as the raw mask bits.
    ASSERT_EQ(ReadError(R"({"paint": [0.5, 0.25, 1], "hits": 5})", t), "");
    EXPECT_EQ(t.paint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(t.hits.value, 5u);
    // -1 has all bits set in two's complement, which is the mask of every layer.
    ASSERT_EQ(ReadError(R"({"hits": -1})", t), "");
    EXPECT_EQ(t.hits, LayerMask::Everything());
}

TEST_F(ContentReflect, ErrorsNameTheFieldUnderTheContextsPlace) {
    // Pairs of input and a part of the expected message. The first one includes the context's
    // place; the rest check the field path and the reason. Indices count from zero, so the short
    // second point is reported as [1].
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"colour": "#ffffff"})",
         "Cars/Car01.json: Car01: field 'colour': unknown field of Tuning (fields: paint, "},
        {R"({"paint": "red"})", "field 'paint': expected a colour"},
        {R"({"paint": [1, 1]})", "field 'paint': expected a colour"},
        {R"({"tilt": [0, 90]})", "field 'tilt': expected Euler angles"},
        {R"({"hits": ["Car", "Boat"]})", "field 'hits': unknown layer 'Boat'"},
        {R"({"hits": "Car"})", "field 'hits': expected a list of layer names or a number"},
        {R"({"surface": "SNOW"})", "field 'surface': unknown value 'SNOW'"},
        {R"({"grip": {"front": 1, "middle": 2}})", "field 'grip': field 'middle': unknown field of record"},
        {R"({"grip": {"rear": true}})", "field 'grip': field 'rear': expected a number"},
        {R"({"points": [[1, 2, 3], [4, 5]]})", "field 'points'[1]: expected a list of 3 numbers"},
    };
    for (const auto& [values, expected] : cases) {
        Tuning t;
        EXPECT_THAT(ReadError(values, t), HasSubstr(expected)) << values;
    }
}

TEST_F(ContentReflect, WrittenValuesReadBackTheSame) {
    Tuning t;
    t.paint = Color(0.1f, 0.2f, 0.3f, 0.4f);
    t.tilt = math::Euler({10, 20, 30});
    t.hits = LayerMask((1u << 8) | 1u);
    t.surface = Surface::Dirt;
    t.grip = {2, 3};
    t.points = {{1, 1, 1}};
    WriteContext wctx;
    const Json written = WriteFields(FieldsOf<Tuning>(), &t, wctx);
    EXPECT_EQ(written["surface"], "Dirt");
    // Bits 0 and 8 come out as names, lowest layer first.
    EXPECT_EQ(written["hits"], Json::parse(R"(["Default", "Car"])"));

    // An unnamed layer bit can only be written as a number.
    Tuning unnamed;
    unnamed.hits = LayerMask(1u << 20);
    EXPECT_EQ(WriteFields(FieldsOf<Tuning>(), &unnamed, wctx)["hits"], 1u << 20);

    Tuning back;
    ASSERT_EQ(ReadError(written.dump().c_str(), back), "");
    // Compared exactly, so the writer may not round channels to two hex digits: 0.1 * 255 is 25.5,
    // which such a digit pair cannot hold.
    EXPECT_EQ(back.paint, t.paint);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1. The
    // tolerance covers the trip through Euler angles.
    EXPECT_NEAR(std::abs(glm::dot(back.tilt, t.tilt)), 1.0f, 1e-5f);
    EXPECT_EQ(back.hits, t.hits);
    EXPECT_EQ(back.surface, t.surface);
    EXPECT_FLOAT_EQ(back.grip.rear, 3);
    EXPECT_EQ(back.points, t.points);
}

}  // namespace
}  // namespace engine
