#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 named layers and which pairs of them collide. Filled from the project settings at start-up;
// layer 0 is "Default", and by default every pair collides.
class Layers {
public:
    static constexpr int kCount = 32;

    static int NameToLayer(std::string_view name);  // -1 when unknown
    static const std::string& LayerToName(int layer);  // "" when unnamed
    static void Define(int layer, std::string name);
    static bool Collides(int a, int b);
    static void SetCollision(int a, int b, bool collide);
    // Layers that `layer` collides with, as a mask.
    static uint32_t CollisionMask(int layer);
    // Back to only "Default" and everything colliding.
    static void Reset();
    // Counts the changes of the layer names, so that a cached mask can tell it is out of date.
    static uint32_t NameChanges();
};

// A set of layers, as used by queries and filters.
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // Mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    bool operator==(const LayerMask&) const = default;
};

// GetMask of a fixed list of names, worked out again only after the layer names change: for masks asked for on
// every query. The names must outlive the cache (string literals). Safe to share between threads.
class CachedLayerMask {
public:
    static constexpr int kMaxNames = 8;
    CachedLayerMask(std::initializer_list<std::string_view> names);
    LayerMask Get() const;

private:
    std::array<std::string_view, kMaxNames> names_{};
    int count_ = 0;
    // The mask in the low half, 1 + the name changes it was worked out at in the high half; 0 before the first.
    mutable std::atomic<uint64_t> cached_{0};
};

}  // namespace engine
