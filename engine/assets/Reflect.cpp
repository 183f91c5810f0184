/*
 * Turns JSON into C++ objects and back by walking a type's field list, and holds the codecs too
 * long for the header. ReadFields goes through the JSON keys, finds the matching field and calls
 * its reader, which ends in a FieldCodec; WriteFields goes through the fields instead. The
 * ReadContext passed along carries the location text, which grows as reading descends, so a
 * failure thrown deep inside names its place.
 */
#include "engine/assets/Reflect.h"

#include <limits>

#include "engine/assets/FieldReading.h"
#include "engine/os/Files.h"

namespace engine {

namespace detail {

// Appends one step to the location: "a.json: Body" and "mass" give "a.json: Body: field 'mass'".
// The reserved 12 characters cover the 10 of fixed text added here.
std::string FieldWhere(std::string_view where, std::string_view field) {
    std::string out;
    out.reserve(where.size() + field.size() + 12);
    out += where;
    if (!where.empty()) out += ": ";
    out += "field '";
    out += field;
    out += "'";
    return out;
}

// Lists the known names in registration order, for example "unknown field of Body (fields: mass,
// drag)", so a misspelt key can be corrected from the message alone.
std::string UnknownFieldMessage(const FieldList& list, std::string_view typeName) {
    std::string message = "unknown field of " + std::string(typeName);
    if (list.fields.empty()) return message + " (it has no fields)";
    message += " (fields:";
    for (size_t i = 0; i < list.fields.size(); ++i) message += (i ? ", " : " ") + list.fields[i].name;
    return message + ")";
}

// Writes straight into `out`, so when a later element is not a number the earlier ones are already
// stored. Callers that need the old value kept on failure must pass a temporary.
void ReadFloats(const Json& j, float* out, int n, ReadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        ctx.Fail("expected a list of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) ctx.Fail("expected a list of " + std::to_string(n) + " numbers");
        out[i] = j[i].get<float>();
    }
}

}  // namespace detail

namespace {

// Puts the context's location back however the read ends, so a caller can go on with the same context.
class WhereGuard {
public:
    // Keeps a reference to the context, which must outlive the guard. Fail builds its message
    // before unwinding starts, so restoring the location does not shorten the error text.
    explicit WhereGuard(ReadContext& ctx) : ctx_(ctx), saved_(ctx.where) {}
    ~WhereGuard() { ctx_.where = std::move(saved_); }
    WhereGuard(const WhereGuard&) = delete;
    WhereGuard& operator=(const WhereGuard&) = delete;
    const std::string& saved() const { return saved_; }

private:
    ReadContext& ctx_;
    std::string saved_;
};

}  // namespace

// `object` must point to the exact type the list was built for, because the readers cast the void
// pointer back to it. Keys absent from the JSON leave their fields untouched, and fields read
// before a failure keep their new values.
void ReadFields(const FieldList& list, void* object, const Json& values, ReadContext& ctx, std::string_view typeName) {
    if (!values.is_object()) ctx.Fail("expected an object with the fields of " + std::string(typeName));
    WhereGuard guard(ctx);
    // Json keeps object keys sorted, so setters run in key order, neither in file order nor in
    // registration order.
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Built from the saved location each time; extending ctx.where itself would pile up the
        // names of earlier keys.
        ctx.where = detail::FieldWhere(guard.saved(), it.key());
        const FieldInfo* field = list.Find(it.key());
        if (!field) ctx.Fail(detail::UnknownFieldMessage(list, typeName));
        field->read(object, it.value(), ctx);
    }
}

Json WriteFields(const FieldList& list, const void* object, WriteContext& ctx) {
    Json out = Json::object();
    for (const FieldInfo& field : list.fields) out[field.name] = field.write(object, ctx);
    return out;
}

void FieldCodec<Quaternion>::Read(const Json& j, Quaternion& q, ReadContext& ctx) {
    // Checked here as well as in ReadFloats to give a message that mentions angles. Reading into a
    // local leaves `q` unchanged on failure.
    if (!j.is_array() || j.size() != 3) ctx.Fail("expected Euler angles in degrees [x, y, z]");
    Vector3 degrees(0.0f);
    detail::ReadFloats(j, &degrees[0], 3, ctx);
    q = math::Euler(degrees);
}

Json FieldCodec<Quaternion>::Write(const Quaternion& q, WriteContext& ctx) {
    return FieldCodec<Vector3>::Write(math::ToEuler(q), ctx);
}

void FieldCodec<Color>::Read(const Json& j, Color& c, ReadContext& ctx) {
    if (j.is_string()) {
        // A reference into `j`, which avoids copying the string and is valid only while `j` lives.
        const std::string& text = j.get_ref<const std::string&>();
        if (!ParseHexColor(text.data(), text.size(), c)) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.Fail("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    // Alpha starts at 1, so [0.2, 0.4, 0.6] is read as an opaque colour.
    float v[4] = {1, 1, 1, 1};
    detail::ReadFloats(j, v, static_cast<int>(j.size()), ctx);
    c = Color(v[0], v[1], v[2], v[3]);
}

Json FieldCodec<Color>::Write(const Color& c, WriteContext&) {
    // Written as four numbers even if the colour was read from hex text.
    return Json::array({c.r, c.g, c.b, c.a});
}

void FieldCodec<LayerMask>::Read(const Json& j, LayerMask& m, ReadContext& ctx) {
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        // -1 is the usual way to write "every layer".
        if (v == -1) {
            m = LayerMask::Everything();
            return;
        }
        // Accepts 0 to 4294967295, the range of the 32-bit mask. Bit n stands for layer n, so 5
        // selects layers 0 and 2.
        if (v < 0 || v > static_cast<long long>(std::numeric_limits<uint32_t>::max()))
            ctx.Fail("layer mask " + std::to_string(v) + " is out of range");
        m = LayerMask(static_cast<uint32_t>(v));
        return;
    }
    if (!j.is_array()) ctx.Fail("expected a list of layer names or a number");
    // An empty list yields 0, a mask with no layers.
    uint32_t value = 0;
    for (const Json& name : j) {
        if (!name.is_string()) ctx.Fail("expected a list of layer names or a number");
        // Names are resolved against the layer table as it is now, and only the bits are kept, so
        // the table has to be filled before masks are read.
        const int layer = Layers::NameToLayer(name.get_ref<const std::string&>());
        if (layer < 0) ctx.Fail("unknown layer '" + name.get<std::string>() + "'");
        // Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
        value |= 1u << layer;
    }
    m = LayerMask(value);
}

Json FieldCodec<LayerMask>::Write(const LayerMask& m, WriteContext&) {
    Json names = Json::array();
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        if (!m.Contains(layer)) continue;
        const std::string& name = Layers::LayerToName(layer);
        // A bit without a name cannot be written by name; the number keeps it.
        if (name.empty()) return m.value;
        names.push_back(name);
    }
    return names;
}

Json ReadContentJson(const std::filesystem::path& file, const std::string& name) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) throw ContentError(name + ": cannot be read");
    try {
        // The third argument turns on parse exceptions, which the handler below rethrows as
        // ContentError under the given name.
        return Json::parse(*text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
        throw ContentError(name + ": not valid JSON: " + e.what());
    }
}

}  // namespace engine
