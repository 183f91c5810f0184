/*
 * Holds the process-wide layer names and the table of which layers collide, and turns layer names
 * into bit masks. The tables are built on first use. Changes to the names, but not to collisions,
 * bump a counter, which CachedLayerMask compares to know when its mask must be worked out again.
 */
#include "engine/core/Layers.h"

#include <span>

namespace engine {

namespace {

// Filled once at start-up from the project settings and read from then on (also by loader threads), so the
// tables carry no lock.
struct LayerTables {
    std::array<std::string, Layers::kCount> names;
    // Bit b of entry a is set when a and b collide; SetCollision writes both rows to keep the
    // table symmetric.
    std::array<uint32_t, Layers::kCount> collides;

    LayerTables() { Reset(); }
    void Reset() {
        for (auto& n : names) n.clear();
        names[0] = "Default";
        collides.fill(0xFFFFFFFFu);
    }
};

// Bumped by every change of the names.
std::atomic<uint32_t> g_nameChanges{0};

LayerTables& Tables() {
    static LayerTables tables;
    return tables;
}

bool Valid(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Undefined layers have empty names, so an empty name would otherwise match one of them. With
    // duplicate names the lowest layer wins.
    if (name.empty()) return -1;
    const auto& names = Tables().names;
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return Valid(layer) ? Tables().names[layer] : none;
}

void Layers::Define(int layer, std::string name) {
    if (!Valid(layer)) return;
    Tables().names[layer] = std::move(name);
    // Bumped after the write, so a reader that sees the new count through NameChanges also sees
    // the new name.
    g_nameChanges.fetch_add(1, std::memory_order_release);
}

bool Layers::Collides(int a, int b) {
    if (!Valid(a) || !Valid(b)) return false;
    return (Tables().collides[a] >> b) & 1u;
}

void Layers::SetCollision(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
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
    g_nameChanges.fetch_add(1, std::memory_order_release);
}

uint32_t Layers::NameChanges() {
    return g_nameChanges.load(std::memory_order_acquire);
}

namespace {

// Names at layers 2 and 5 give 4 | 32 = 36; unknown names add nothing.
uint32_t MaskOf(std::span<const std::string_view> names) {
    uint32_t value = 0;
    for (std::string_view n : names) {
        const int layer = Layers::NameToLayer(n);
        if (layer >= 0) value |= 1u << layer;
    }
    return value;
}

}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return LayerMask(MaskOf(std::span<const std::string_view>(names.begin(), names.size())));
}

// Names past kMaxNames are dropped. Views are stored, so the characters must outlive this object.
CachedLayerMask::CachedLayerMask(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) {
        if (count_ == kMaxNames) break;
        names_[static_cast<size_t>(count_++)] = n;
    }
}

LayerMask CachedLayerMask::Get() const {
    // The stamp fills the upper half of one atomic word and the mask the lower, so they are read
    // as a pair: count 0 with mask 36 is stored as 0x0000000100000024. Adding 1 keeps the stamp
    // nonzero, so a zero word never matches. It is read before the names, so a later rename makes
    // the stored mask stale.
    const uint64_t stamp = uint64_t{Layers::NameChanges() & 0x7FFFFFFFu} + 1;
    const uint64_t cached = cached_.load(std::memory_order_relaxed);
    if ((cached >> 32) == stamp) return LayerMask(static_cast<uint32_t>(cached));
    const uint32_t value = MaskOf(std::span<const std::string_view>(names_.data(), static_cast<size_t>(count_)));
    cached_.store((stamp << 32) | value, std::memory_order_relaxed);
    return LayerMask(value);
}

}  // namespace engine
