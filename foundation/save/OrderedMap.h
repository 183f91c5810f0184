#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace cargame {

// A small map that keeps its keys in the order they were first added. Save records write their maps in that
// order, so a file written twice from the same play is the same file. The maps hold a few dozen entries at
// most, so a linear search is the simplest thing that works.
template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    const V* Find(const K& key) const {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == entries.end() ? nullptr : &it->second;
    }
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    V ValueOr(const K& key, V fallback) const {
        const V* value = Find(key);
        return value ? *value : fallback;
    }

    // Replaces the value of a present key in place; a new key goes to the end.
    V& Set(const K& key, V value) {
        if (V* present = Find(key)) return *present = std::move(value);
        return entries.emplace_back(key, std::move(value)).second;
    }
    // The value of `key`, added at the end with a default value when missing.
    V& GetOrAdd(const K& key) {
        if (V* present = Find(key)) return *present;
        return entries.emplace_back(key, V{}).second;
    }

    size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    void Clear() { entries.clear(); }

    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }

    friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

private:
    std::vector<Entry> entries;
};

}  // namespace cargame
