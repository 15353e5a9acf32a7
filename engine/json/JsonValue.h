#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

enum class JsonType { Null, Bool, Integer, Floating, String, Array, Object };

// A small JSON document: what back-end replies, peer records and stored files
// are read through. Objects keep their members in insertion order and hold
// each key once (Set replaces; a repeated key in parsed text keeps the last
// value at the position of the first).
//
// Reads are tolerant and never throw: a value of another type answers the
// given default. Numbers are never taken from strings ("5" is not 5), bools
// never from numbers. Integer reads accept integers and whole floating values
// (5.0) that fit; 5.5 or an out-of-range value answers the default.
class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    // Nesting limit of Parse; deeper text is refused rather than risking the stack.
    static constexpr int MaxDepth = 256;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : value_(b) {}
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) JsonValue(I i) {
        if constexpr (std::is_signed_v<I>) {
            value_ = static_cast<int64_t>(i);
        } else if (static_cast<uint64_t>(i) <= static_cast<uint64_t>(INT64_MAX)) {
            value_ = static_cast<int64_t>(i);
        } else {
            value_ = static_cast<uint64_t>(i);
        }
    }
    // A float is stored as the double of its shortest decimal form, so 0.1f is
    // held (and written) as 0.1 and AsFloat gives back exactly 0.1f.
    JsonValue(float f);
    JsonValue(double d) : value_(d) {}
    JsonValue(const char* s) : value_(std::string(s ? s : "")) {}
    // Any other pointer would quietly become a bool.
    template <class T>
    JsonValue(const T*) = delete;
    JsonValue(std::string_view s) : value_(std::string(s)) {}
    JsonValue(std::string s) : value_(std::move(s)) {}
    JsonValue(Array a) : value_(std::move(a)) {}
    JsonValue(Object o) : value_(std::move(o)) {}

    static JsonValue MakeArray() { return JsonValue(Array{}); }
    static JsonValue MakeObject() { return JsonValue(Object{}); }

    JsonType Type() const;
    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(value_); }
    bool IsInteger() const {
        return std::holds_alternative<int64_t>(value_) || std::holds_alternative<uint64_t>(value_);
    }
    bool IsFloating() const { return std::holds_alternative<double>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsArray() const { return std::holds_alternative<Array>(value_); }
    bool IsObject() const { return std::holds_alternative<Object>(value_); }

    bool AsBool(bool def = false) const;
    int AsInt(int def = 0) const;
    int64_t AsInt64(int64_t def = 0) const;
    uint64_t AsUInt64(uint64_t def = 0) const;
    // Any number; a double beyond the float range answers the default.
    float AsFloat(float def = 0.f) const;
    double AsDouble(double def = 0.0) const;
    std::string AsString(std::string_view def = {}) const;
    // The same reads without a default: nothing when the value does not convert.
    std::optional<int64_t> TryInt64() const;
    std::optional<uint64_t> TryUInt64() const;
    std::optional<float> TryFloat() const;
    std::optional<double> TryDouble() const;
    // The string itself without a copy; empty for other types.
    const std::string& StringRef() const;

    // Element or member count; 0 for scalars.
    size_t Size() const;
    bool Empty() const { return Size() == 0; }

    // Array element; a shared null when out of range or not an array.
    const JsonValue& operator[](size_t index) const;
    // Object member by key.
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    const JsonValue& Get(std::string_view key) const;
    const JsonValue& operator[](std::string_view key) const { return Get(key); }
    bool Has(std::string_view key) const { return Find(key) != nullptr; }

    // Writers. A value that is not an object (Set) or array (Push) becomes an
    // empty one first. Both answer the stored value.
    JsonValue& Set(std::string_view key, JsonValue value);
    JsonValue& Push(JsonValue value);
    bool Remove(std::string_view key);

    // Members of an object / elements of an array; empty for other types.
    const Object& Members() const;
    const Array& Elements() const;
    // Range-for walks the elements of an array (nothing for other types).
    Array::const_iterator begin() const { return Elements().begin(); }
    Array::const_iterator end() const { return Elements().end(); }

    // Same type and value, members compared in order. Integer 1 and floating
    // 1.0 are different values.
    bool operator==(const JsonValue& other) const;

    // Strict RFC 8259 text: one value, no comments, no trailing commas, strings
    // in well-formed UTF-8, nesting up to MaxDepth (a leading UTF-8 byte-order
    // mark is skipped). Answers nothing (and the reason in `error`) for
    // anything else.
    static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);
    // Compact form, or indented by four spaces when `pretty`. Floating values
    // use the shortest form that reads back to the same double and keep a ".0"
    // when whole; NaN and infinities are written as null.
    std::string Dump(bool pretty = false) const;

    static const JsonValue& NullValue();

private:
    friend class JsonBuilder;
    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Array, Object>
        value_;
};

}  // namespace Engine
