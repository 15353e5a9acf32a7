#pragma once
#include <map>
#include <utility>
#include <vector>

template <class... Ts>
class Serialization;

// A dictionary stored as two parallel lists "keys" and "values".
template <class TKey, class TValue>
class Serialization<TKey, TValue> {
public:
    std::vector<TKey> keys;
    std::vector<TValue> values;

    Serialization() = default;
    explicit Serialization(std::map<TKey, TValue> target) : target_(std::move(target)) {}

    std::map<TKey, TValue>& ToDictionary() { return target_; }
    const std::map<TKey, TValue>& ToDictionary() const { return target_; }

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(target_.size());
        values.reserve(target_.size());
        for (const auto& [k, v] : target_) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    // Lists of unequal length keep the pairs both have; a repeated key keeps
    // its first value.
    void OnAfterDeserialize() {
        target_.clear();
        const size_t n = keys.size() < values.size() ? keys.size() : values.size();
        for (size_t i = 0; i < n; ++i) target_.emplace(keys[i], values[i]);
    }

    template <class V>
    void Fields(V& v) {
        v("keys", keys);
        v("values", values);
    }

private:
    std::map<TKey, TValue> target_;  // the live dictionary, not stored itself
};

// A list stored as {"target":[...]}.
template <class T>
class Serialization<T> {
public:
    Serialization() = default;
    explicit Serialization(std::vector<T> target) : target(std::move(target)) {}
    std::vector<T>& ToList() { return target; }

    std::vector<T> target;

    template <class V>
    void Fields(V& v) {
        v("target", target);
    }
};
