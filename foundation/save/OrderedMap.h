#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cargame {

// A map that keeps its keys in the order they were first added. Save records write their maps in that order, so
// a file written twice from the same play is the same file. An index beside the entries keeps every lookup and
// insertion constant-time: a record holding a million mission entries loads in linear time.
template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    const V* Find(const K& key) const {
        const auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    bool Contains(const K& key) const { return index.count(key) != 0; }
    V ValueOr(const K& key, V fallback) const {
        const V* value = Find(key);
        return value ? *value : fallback;
    }

    // Replaces the value of a present key in place; a new key goes to the end.
    V& Set(const K& key, V value) {
        if (V* present = Find(key)) return *present = std::move(value);
        return Append(key, std::move(value));
    }
    // The value of `key`, added at the end with a default value when missing.
    V& GetOrAdd(const K& key) {
        if (V* present = Find(key)) return *present;
        return Append(key, V{});
    }

    size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    void Clear() {
        entries.clear();
        index.clear();
    }
    void Reserve(size_t count) {
        entries.reserve(count);
        index.reserve(count);
    }

    // In the order the keys were first added. Values may be changed through the iterators; keys must not be (the
    // index holds them).
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries == b.entries; }

private:
    V& Append(const K& key, V value) {
        index.emplace(key, entries.size());
        return entries.emplace_back(key, std::move(value)).second;
    }

    std::vector<Entry> entries;
    std::unordered_map<K, size_t> index;
};

}  // namespace cargame
