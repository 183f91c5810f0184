/*
 * Holds one process-wide table of layer names and collision pairs behind the static functions of
 * Layers. Out-of-range layers are ignored on writes and answered with an empty name, false or a
 * zero mask on reads. LayerMask::GetMask builds on the name lookup to turn names into bits.
 */
#include "engine/core/Layers.h"

namespace engine {

namespace {

// Filled once at start-up from the project settings and read from then on (also by loader threads), so the
// tables carry no lock.
struct LayerTables {
    std::array<std::string, Layers::kCount> names;
    // Bit b of collides[a] says whether layers a and b collide; the table is kept symmetric.
    std::array<uint32_t, Layers::kCount> collides;

    LayerTables() { Reset(); }
    void Reset() {
        for (auto& n : names) n.clear();
        names[0] = "Default";
        collides.fill(0xFFFFFFFFu);
    }
};

LayerTables& Tables() {
    static LayerTables tables;
    return tables;
}

bool Valid(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers store an empty name, so without this test an empty query would return the
    // first of them.
    if (name.empty()) return -1;
    const auto& names = Tables().names;
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return Valid(layer) ? Tables().names[layer] : none;
}

void Layers::Define(int layer, std::string name) {
    if (Valid(layer)) Tables().names[layer] = std::move(name);
}

bool Layers::Collides(int a, int b) {
    if (!Valid(a) || !Valid(b)) return false;
    return (Tables().collides[a] >> b) & 1u;
}

void Layers::SetCollision(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    // Both rows change together, so Collides gives the same answer in either order. Turning off
    // the pair 8 and 9 clears bit 9 in row 8 and bit 8 in row 9.
    auto& c = Tables().collides;
    if (collide) {
        c[a] |= 1u << b;
        c[b] |= 1u << a;
    } else {
        c[a] &= ~(1u << b);
        c[b] &= ~(1u << a);
    }
}

uint32_t Layers::CollisionMask(int layer) {
    return Valid(layer) ? Tables().collides[layer] : 0u;
}

void Layers::Reset() {
    Tables().Reset();
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t value = 0;
    for (std::string_view n : names) {
        const int layer = Layers::NameToLayer(n);
        if (layer >= 0) value |= 1u << layer;
    }
    return LayerMask(value);
}

}  // namespace engine
