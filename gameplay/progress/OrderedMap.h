#pragma once
#include <utility>
#include <vector>

// A small map that keeps its keys in insertion order (the order the progress file
// lists them in). Replacing a value keeps its place. Lookups are linear: the maps
// of the progress file hold at most a few hundred entries.
template <class Key, class Value>
class OrderedMap {
public:
    using Entry = std::pair<Key, Value>;

    Value* find(const Key& key) {
        for (auto& entry : _entries) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }
    const Value* find(const Key& key) const { return const_cast<OrderedMap*>(this)->find(key); }
    bool contains(const Key& key) const { return find(key) != nullptr; }

    // Adds the key at the end or overwrites its value in place.
    Value& set(const Key& key, Value value) {
        if (Value* existing = find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        _entries.emplace_back(key, std::move(value));
        return _entries.back().second;
    }

    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<Entry> _entries;
};
