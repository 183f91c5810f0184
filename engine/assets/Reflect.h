#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;

// Broken content: the message names the file, the object path and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The JSON of a content file (comments allowed), read whole and then parsed: parsing from memory is several times
// faster than from a stream. Throws ContentError "<name>: cannot be read" or "<name>: not valid JSON: ...".
Json ReadContentJson(const std::filesystem::path& file, const std::string& name);

// What a field reader needs besides the value: where it is (for errors) and how to find objects.
struct ReadContext {
    std::string where;  // "Cars/Car01.json: Car01/Body: field 'mass'"
    // Resolves a reference path written in the content; empty when references are not allowed here.
    std::function<GameObject*(std::string_view path)> resolveObject;

    // Does not return, so a codec can use the value straight after a failed check has been ruled
    // out.
    [[noreturn]] void Fail(std::string_view message) const { throw ContentError(where + ": " + std::string(message)); }
};

struct WriteContext {
    // Path under which a referenced object is written; empty: references are written as null.
    std::function<std::optional<std::string>(const GameObject*)> pathOf;
};

// ---- field lists ------------------------------------------------------------------------------------

struct FieldInfo {
    std::string name;
    // `object` must point to the exact type whose list this entry belongs to: the function casts
    // the void pointer back without a check. The same holds for `write`.
    std::function<void(void* object, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const void* object, WriteContext& ctx)> write;
};

struct FieldList {
    // Kept in the order of registration, which is also the order in which the unknown-field
    // message lists them.
    std::vector<FieldInfo> fields;
    // A linear search that returns the first match, or null. The pointer refers into the vector,
    // so it holds only as long as no field is added.
    const FieldInfo* Find(std::string_view name) const {
        for (const auto& f : fields)
            if (f.name == name) return &f;
        return nullptr;
    }
};

// Declared without a body on purpose of selection: a member type that fits none of the
// specialisations below is a compile error at its registration, not a failure at run time.
template <class T>
struct FieldCodec;

template <class T>
class Fields;

// True for a type with an accessible static Reflect that takes this builder. Types without one are
// still accepted by FieldsOf.
template <class T>
concept Reflected = requires(Fields<T>& f) { T::Reflect(f); };

// Declared ahead of its definition because Inherit, inside the class below, calls it for the base
// type.
template <class T>
const FieldList& FieldsOf();

// The builder a type's static Reflect(Fields<T>&) fills, once per type.
template <class T>
class Fields {
public:
    // Keeps only a reference, so the list must outlive the builder. The stored functions do not
    // capture the builder and remain usable after it is gone.
    explicit Fields(FieldList& list) : list_(list) {}

    // A data member (of T or of a base of T).
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    Fields& operator()(const char* name, M C::*member) {
        list_.fields.push_back(FieldInfo{
            name,
            [member](void* o, const Json& j, ReadContext& ctx) {
                // The pointer goes back to T first and only then to C, because a base can sit at a
                // different address inside T; casting the void pointer directly to C would miss
                // that offset.
                FieldCodec<M>::Read(j, static_cast<C&>(*static_cast<T*>(o)).*member, ctx);
            },
            [member](const void* o, WriteContext& ctx) {
                return FieldCodec<M>::Write(static_cast<const C&>(*static_cast<const T*>(o)).*member, ctx);
            }});
        return *this;
    }

    // A value reached through a getter and a setter (for values whose change must take effect).
    template <class Getter, class Setter>
    Fields& Property(const char* name, Getter getter, Setter setter) {
        using V = std::decay_t<std::invoke_result_t<Getter, const T&>>;
        list_.fields.push_back(FieldInfo{
            name,
            [getter, setter](void* o, const Json& j, ReadContext& ctx) {
                T& t = *static_cast<T*>(o);
                // Reading starts from the present value, so a record that gives only some of its
                // keys keeps the others. The setter runs once, after the whole value has been
                // read; if the read throws, the object is not changed through it.
                V v = std::invoke(getter, std::as_const(t));
                FieldCodec<V>::Read(j, v, ctx);
                std::invoke(setter, t, v);
            },
            [getter](const void* o, WriteContext& ctx) {
                return FieldCodec<V>::Write(std::invoke(getter, *static_cast<const T*>(o)), ctx);
            }});
        return *this;
    }

    // A data member whose value must pass `valid`; any other value is refused at the field with "<value> <rule>".
    template <class M, class C, class Valid>
        requires std::is_base_of_v<C, T>
    Fields& Checked(const char* name, M C::*member, Valid valid, const char* rule) {
        list_.fields.push_back(FieldInfo{
            name,
            [member, valid, rule](void* o, const Json& j, ReadContext& ctx) {
                M& field = static_cast<C&>(*static_cast<T*>(o)).*member;
                M value = field;
                FieldCodec<M>::Read(j, value, ctx);
                if (!valid(std::as_const(value))) ctx.Fail(j.dump() + " " + rule);
                field = std::move(value);
            },
            [member](const void* o, WriteContext& ctx) {
                return FieldCodec<M>::Write(static_cast<const C&>(*static_cast<const T*>(o)).*member, ctx);
            }});
        return *this;
    }

    // Includes every field of a reflected base class.
    template <class B>
        requires std::is_base_of_v<B, T> && Reflected<B>
    Fields& Inherit() {
        // Copies the base's entries and wraps each function, because those functions expect a void
        // pointer to B, not to T. Fields registered before this call stay ahead of the inherited
        // ones.
        for (const FieldInfo& f : FieldsOf<B>().fields) {
            auto read = f.read;
            auto write = f.write;
            list_.fields.push_back(FieldInfo{
                f.name,
                [read](void* o, const Json& j, ReadContext& ctx) {
                    read(static_cast<B*>(static_cast<T*>(o)), j, ctx);
                },
                [write](const void* o, WriteContext& ctx) {
                    return write(static_cast<const B*>(static_cast<const T*>(o)), ctx);
                }});
        }
        return *this;
    }

private:
    FieldList& list_;
};

template <class T>
const FieldList& FieldsOf() {
    // Built on the first call and then shared; C++ guarantees that concurrent first calls run the
    // initialiser once. Callers may keep the address, as the list is never changed or moved
    // afterwards.
    static const FieldList list = [] {
        FieldList l;
        // A type without Reflect gets an empty list, so it can still be used where a field list is
        // required, but any key given for it is an unknown field.
        if constexpr (Reflected<T>) {
            Fields<T> f(l);
            T::Reflect(f);
        }
        return l;
    }();
    return list;
}

// Reads every key of a JSON object into the fields of `object`; an unknown key is an error.
void ReadFields(const FieldList& list, void* object, const Json& values, ReadContext& ctx,
                std::string_view typeName);
Json WriteFields(const FieldList& list, const void* object, WriteContext& ctx);

// ---- codecs -------------------------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, ReadContext& ctx) {
        // Strict on purpose of type: 0, 1 and "true" are refused.
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        v = j.get<bool>();
    }
    static Json Write(bool v, WriteContext&) { return v; }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> {
    static void Read(const Json& j, T& v, ReadContext& ctx) {
        using Limits = std::numeric_limits<T>;
        // A number past the field's range is refused as it was written, never wrapped into another value.
        auto outOfRange = [&](const std::string& written) {
            ctx.Fail(written + " is outside the range " + std::to_string(Limits::min()) + " to " +
                     std::to_string(Limits::max()));
        };
        if (j.is_number_unsigned()) {
            const auto value = j.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(Limits::max())) outOfRange(std::to_string(value));
            v = static_cast<T>(value);
            return;
        }
        if (j.is_number_integer()) {
            const auto value = j.get<std::int64_t>();
            if (value < static_cast<std::int64_t>(Limits::min()) ||
                (value > 0 && static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(Limits::max())))
                outOfRange(std::to_string(value));
            v = static_cast<T>(value);
            return;
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (std::floor(d) == d) {
                // Limits::digits: the value bits, so 2^digits is one past the largest value and exact in a double.
                if (!(d >= static_cast<double>(Limits::min()) && d < std::ldexp(1.0, Limits::digits)))
                    outOfRange(j.dump());
                v = static_cast<T>(d);
                return;
            }
        }
        ctx.Fail("expected a whole number");
    }
    static Json Write(T v, WriteContext&) { return v; }
};

template <class T>
    requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static void Read(const Json& j, T& v, ReadContext& ctx) {
        // Integers count as numbers here, so 2 is read as 2.0.
        if (!j.is_number()) ctx.Fail("expected a number");
        v = j.get<T>();
    }
    static Json Write(T v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, ReadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string");
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

// Enums are read and written by value name (engine/core/EnumNames.h).
template <NamedEnum E>
struct FieldCodec<E> {
    static void Read(const Json& j, E& v, ReadContext& ctx) {
        // Only names are accepted, not the underlying number, so reordering the enum's values does
        // not change the meaning of existing content.
        if (!j.is_string()) ctx.Fail("expected a value name");
        auto parsed = EnumFromName<E>(j.get<std::string>());
        if (!parsed) ctx.Fail("unknown value '" + j.get<std::string>() + "'");
        v = *parsed;
    }
    static Json Write(E v, WriteContext&) { return std::string(EnumToName(v)); }
};

namespace detail {
// Declared here because the vector codec below is a template in this header, while the function's
// body is in the source file.
void ReadFloats(const Json& j, float* out, int n, ReadContext& ctx);
}

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    // Passes the address of the first component and relies on glm storing the N floats next to
    // each other.
    static void Read(const Json& j, V& v, ReadContext& ctx) { detail::ReadFloats(j, &v[0], N, ctx); }
    static Json Write(const V& v, WriteContext&) {
        Json a = Json::array();
        for (glm::length_t i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& q, ReadContext& ctx);
    static Json Write(const Quaternion& q, WriteContext& ctx);
};

// "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& c, ReadContext& ctx);
    static Json Write(const Color& c, WriteContext& ctx);
};

// An array of layer names, or a number.
template <>
struct FieldCodec<LayerMask> {
    static void Read(const Json& j, LayerMask& m, ReadContext& ctx);
    static Json Write(const LayerMask& m, WriteContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        // Elements are read into a new list, so the old contents are replaced as a whole and not
        // merged, and a bad element leaves `v` as it was.
        std::vector<T> out(j.size());
        const std::string where = ctx.where;
        for (size_t i = 0; i < j.size(); ++i) {
            // Adds the index to the location, as in "field 'wheels'[2]". It always starts from the
            // copy taken before the loop, otherwise the third element would read "[0][1][2]".
            ctx.where = where + "[" + std::to_string(i) + "]";
            FieldCodec<T>::Read(j[i], out[i], ctx);
        }
        // Reached only on success; after an exception, the guard in ReadFields restores the
        // location.
        ctx.where = where;
        v = std::move(out);
    }
    static Json Write(const std::vector<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static void Read(const Json& j, std::array<T, N>& v, ReadContext& ctx) {
        // The length must match exactly. Unlike the vector codec this one reads straight into the
        // existing elements, so records inside keep the values of keys that are not given, and
        // elements before a bad one are already changed.
        if (!j.is_array() || j.size() != N) ctx.Fail("expected a list of " + std::to_string(N));
        const std::string where = ctx.where;
        for (size_t i = 0; i < N; ++i) {
            ctx.where = where + "[" + std::to_string(i) + "]";
            FieldCodec<T>::Read(j[i], v[i], ctx);
        }
        ctx.where = where;
    }
    static Json Write(const std::array<T, N>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
};

template <class T>
struct FieldCodec<std::map<std::string, T>> {
    static void Read(const Json& j, std::map<std::string, T>& v, ReadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object");
        // Starts empty, so entries missing from the JSON disappear from the field. Each value is
        // default-constructed by out[key] and then filled by its codec.
        std::map<std::string, T> out;
        const std::string where = ctx.where;
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Map keys are joined on with a dot, as in "field 'gears'.first".
            ctx.where = where + "." + it.key();
            FieldCodec<T>::Read(it.value(), out[it.key()], ctx);
        }
        ctx.where = where;
        v = std::move(out);
    }
    static Json Write(const std::map<std::string, T>& v, WriteContext& ctx) {
        Json o = Json::object();
        for (const auto& [k, e] : v) o[k] = FieldCodec<T>::Write(e, ctx);
        return o;
    }
};

// Plain records with their own field list.
template <class T>
    requires(Reflected<T> && !std::is_base_of_v<Object, T>)
struct FieldCodec<T> {
    static void Read(const Json& j, T& v, ReadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object");
        // Nested records go through the same field walk as the outer object, so unknown keys are
        // refused here as well and keys left out keep the record's current values. Types derived
        // from Object are excluded above, since they are stored by reference through Ref.
        ReadFields(FieldsOf<T>(), &v, j, ctx, "record");
    }
    static Json Write(const T& v, WriteContext& ctx) { return WriteFields(FieldsOf<T>(), &v, ctx); }
};

// References to objects of the same template, written as child paths (see the content guide).
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
        // An explicit null clears the reference, while leaving the key out keeps the present one.
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an object path");
        if (!ctx.resolveObject) ctx.Fail("object references are not allowed here");
        const std::string path = j.get<std::string>();
        // The reference is resolved at once and the path is not kept, so the target object must
        // already exist, with the wanted component on it, when this field is read.
        GameObject* go = ctx.resolveObject(path);
        if (!go) ctx.Fail("no object at path '" + path + "'");
        if constexpr (std::is_same_v<T, GameObject>) {
            v = go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            // The transform is taken from its accessor, so this branch needs no null test.
            v = &go->transform();
        } else {
            T* c = go->GetComponent<T>();
            if (!c) ctx.Fail("object '" + path + "' has no component of the field's type");
            v = c;
        }
    }
    static Json Write(const Ref<T>& v, WriteContext& ctx) {
        T* t = v.get();
        // An empty reference and a context without pathOf both write null, which Read accepts
        // again as "no object".
        if (!t || !ctx.pathOf) return nullptr;
        const GameObject* go;
        if constexpr (std::is_same_v<T, GameObject>) {
            go = t;
        } else {
            // A component is written as the path of the object it sits on; on reading, the field's
            // type picks the component again.
            go = t->gameObject();
        }
        auto path = ctx.pathOf(go);
        return path ? Json(*path) : Json(nullptr);
    }
};

// Asset references, written as resource paths ("Sounds/Nitro"). The asset type provides
// `static std::shared_ptr<A> LoadAsset(std::string_view path)` (null when missing) and `resourcePath()`.
template <class A>
concept LoadableAsset = requires(std::string_view p, const A& a) {
    { A::LoadAsset(p) } -> std::convertible_to<std::shared_ptr<A>>;
    { a.resourcePath() } -> std::convertible_to<std::string>;
};

template <LoadableAsset A>
struct FieldCodec<std::shared_ptr<A>> {
    static void Read(const Json& j, std::shared_ptr<A>& v, ReadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a resource path");
        const std::string path = j.get<std::string>();
        std::shared_ptr<A> loaded;
        // An error inside the asset is thrown again with this field's location and the asset's
        // path in front, so a chain of assets that refer to each other can be followed in the
        // message.
        try {
            loaded = A::LoadAsset(path);
        } catch (const std::exception& e) {
            ctx.Fail("asset '" + path + "' is broken: " + e.what());
        }
        // Outside the try block, and worded apart from the broken case: here the loader returned
        // null, which means not found.
        if (!loaded) ctx.Fail("missing asset '" + path + "'");
        v = std::move(loaded);
    }
    static Json Write(const std::shared_ptr<A>& v, WriteContext&) {
        // Only the path is written, never the asset's contents; an empty pointer becomes null, as
        // Read expects.
        return v ? Json(std::string(v->resourcePath())) : Json(nullptr);
    }
};

}  // namespace engine
