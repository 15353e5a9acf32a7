#pragma once
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/JsonValue.h"
#include "engine/json/JsonWriter.h"

// The engine's JSON writer and reader of records.
//
// A record lists its stored fields, in order, with a member template:
//
//     struct SettingInfo {
//         bool isSound = true;
//         int quality = 2;
//         template <class V> void Fields(V& v) { v("isSound", isSound); v("quality", quality); }
//     };
//
// Field types: bool, every integer type, enums (as their integer), float,
// double, std::string, std::vector of any of these, nested records, JsonValue
// (kept verbatim) and Vector2 / Vector3 / Quaternion ({"x":..,"y":..,..}) and
// Color ({"r":..,"g":..,"b":..,"a":..}).
//
// Writing puts the fields in declared order. Floats are written in their
// shortest round-trip form, whole ones with ".0" (see JsonWriter).
//
// Reading overwrites an existing record: a member missing in the text keeps
// the field's current value, unknown members are ignored, and a member of the
// wrong type (including null, an integer out of the field's range, or a
// fraction for an integer field) keeps the current value. An array replaces
// the whole vector; an element of the wrong type becomes the element type's
// default so positions stay paired. Nested records are read over their current
// value, member by member.
//
// Hooks: `void OnBeforeSerialize()` runs before a record is written and
// `void OnAfterDeserialize()` after it has been read (also for nested records
// and vector elements). Writing a non-const record runs the hook on the record
// itself; writing a const one runs it on a copy.
namespace Engine::Json {

namespace Detail {
struct FieldProbe {
    template <class F>
    void operator()(std::string_view, F&) {}
};
}  // namespace Detail

// A type that lists its stored fields with Fields(v).
template <class T>
concept Record = requires(T& t, Detail::FieldProbe& p) {
    t.Fields(p);
};

namespace Detail {
template <class T>
concept HasBeforeSerialize = requires(T& t) {
    t.OnBeforeSerialize();
};
template <class T>
concept HasAfterDeserialize = requires(T& t) {
    t.OnAfterDeserialize();
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
inline constexpr bool AlwaysFalse = false;

// Parses text that must hold one JSON object.
std::optional<JsonValue> ParseObject(std::string_view text, std::string* error);
// Member lookup that starts after the last hit, so reading fields in their
// declared order costs one step per field.
const JsonValue* FindMember(const JsonValue& object, std::string_view key, size_t& hint);

bool ReadSigned(const JsonValue& v, int64_t lo, int64_t hi, int64_t& out);
bool ReadUnsigned(const JsonValue& v, uint64_t hi, uint64_t& out);
bool ReadFloat(const JsonValue& v, float& out);
bool ReadDouble(const JsonValue& v, double& out);

template <class T>
concept IsMath = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>;
void WriteMath(JsonWriter& w, const Vector2& v);
void WriteMath(JsonWriter& w, const Vector3& v);
void WriteMath(JsonWriter& w, const Quaternion& q);
void WriteMath(JsonWriter& w, const Color& c);
// Members that are missing or not numbers keep their value.
void ReadMath(const JsonValue& v, Vector2& out);
void ReadMath(const JsonValue& v, Vector3& out);
void ReadMath(const JsonValue& v, Quaternion& out);
void ReadMath(const JsonValue& v, Color& out);

// Mutable: hooks may run on the objects themselves (the caller gave a
// non-const record, or this is our own copy).
template <bool Mutable, class F>
void WriteField(JsonWriter& w, F& f);

template <bool Mutable, class T>
void WriteRecord(JsonWriter& w, T& record);

template <bool Mutable>
struct WriteVisitor {
    JsonWriter& w;
    template <class F>
    void operator()(std::string_view name, F& field) {
        w.Key(name);
        WriteField<Mutable>(w, field);
    }
};

template <bool Mutable, class T>
void WriteMembers(JsonWriter& w, T& record) {
    w.BeginObject();
    WriteVisitor<Mutable> v{w};
    record.Fields(v);
    w.EndObject();
}

template <bool Mutable, class T>
void WriteRecord(JsonWriter& w, T& record) {
    if constexpr (HasBeforeSerialize<T>) {
        if constexpr (Mutable) {
            record.OnBeforeSerialize();
            WriteMembers<true>(w, record);
        } else {
            T copy = record;
            copy.OnBeforeSerialize();
            WriteMembers<true>(w, copy);
        }
    } else {
        WriteMembers<Mutable>(w, record);
    }
}

template <bool Mutable, class F>
void WriteField(JsonWriter& w, F& f) {
    using T = std::remove_cv_t<F>;
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(f);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> u = static_cast<std::underlying_type_t<T>>(f);
        WriteField<Mutable>(w, u);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            w.Int(static_cast<int64_t>(f));
        else
            w.UInt(static_cast<uint64_t>(f));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(f);
    } else if constexpr (std::is_same_v<T, double>) {
        w.Double(f);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(f);
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        w.Value(f);
    } else if constexpr (IsMath<T>) {
        WriteMath(w, f);
    } else if constexpr (IsVector<T>::value) {
        w.BeginArray();
        if constexpr (std::is_same_v<typename T::value_type, bool>) {
            for (bool b : f) w.Bool(b);
        } else {
            for (auto& e : f) WriteField<Mutable>(w, e);
        }
        w.EndArray();
    } else if constexpr (Record<T>) {
        WriteRecord<Mutable>(w, const_cast<T&>(f));
    } else {
        static_assert(AlwaysFalse<T>, "this field type cannot be stored as JSON");
    }
}

template <class F>
void ReadField(const JsonValue& v, F& f);

template <class T>
void ReadRecord(const JsonValue& object, T& record);

struct ReadVisitor {
    const JsonValue& object;
    size_t hint = 0;
    template <class F>
    void operator()(std::string_view name, F& field) {
        if (const JsonValue* m = FindMember(object, name, hint)) ReadField(*m, field);
    }
};

template <class T>
void ReadRecord(const JsonValue& object, T& record) {
    ReadVisitor v{object};
    record.Fields(v);
    if constexpr (HasAfterDeserialize<T>) record.OnAfterDeserialize();
}

template <class F>
void ReadField(const JsonValue& v, F& f) {
    using T = F;
    if constexpr (std::is_same_v<T, bool>) {
        if (v.IsBool()) f = v.AsBool();
    } else if constexpr (std::is_enum_v<T>) {
        auto u = static_cast<std::underlying_type_t<T>>(f);
        ReadField(v, u);
        f = static_cast<T>(u);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            int64_t out;
            if (ReadSigned(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), out))
                f = static_cast<T>(out);
        } else {
            uint64_t out;
            if (ReadUnsigned(v, std::numeric_limits<T>::max(), out)) f = static_cast<T>(out);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        ReadFloat(v, f);
    } else if constexpr (std::is_same_v<T, double>) {
        ReadDouble(v, f);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.IsString()) f = v.StringRef();
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        f = v;
    } else if constexpr (IsMath<T>) {
        ReadMath(v, f);
    } else if constexpr (IsVector<T>::value) {
        if (!v.IsArray()) return;
        using E = typename T::value_type;
        T out;
        out.reserve(v.Size());
        for (const JsonValue& e : v.Elements()) {
            E item{};
            ReadField(e, item);
            out.push_back(std::move(item));
        }
        f = std::move(out);
    } else if constexpr (Record<T>) {
        if (v.IsObject()) ReadRecord(v, f);
    } else {
        static_assert(AlwaysFalse<T>, "this field type cannot be read from JSON");
    }
}

}  // namespace Detail

// Text of a record; the hook runs on the record itself.
template <Record T>
std::string ToJson(T& record, bool pretty = false) {
    JsonWriter w(pretty);
    Detail::WriteRecord<true>(w, record);
    return w.Take();
}

// Text of a const record; a hook runs on a copy.
template <Record T>
std::string ToJson(const T& record, bool pretty = false) {
    JsonWriter w(pretty);
    // Without Mutable the walk changes nothing: every hook runs on a copy.
    Detail::WriteRecord<false>(w, const_cast<T&>(record));
    return w.Take();
}

// The record as a document, e.g. to send as a member of a request.
template <Record T>
JsonValue ToValue(const T& record) {
    return JsonValue::Parse(ToJson(record)).value_or(JsonValue());
}

// Reads a JSON object over `record`. False (the reason in `error`, the record
// untouched) when the text is not JSON or not an object.
template <Record T>
bool FromJsonOverwrite(std::string_view text, T& record, std::string* error = nullptr) {
    std::optional<JsonValue> object = Detail::ParseObject(text, error);
    if (!object) return false;
    Detail::ReadRecord(*object, record);
    return true;
}

// Reads a value that is an object, or a string holding the JSON text of one
// (back-end replies send nested records either way).
template <Record T>
bool FromValueOverwrite(const JsonValue& value, T& record, std::string* error = nullptr) {
    if (value.IsString()) return FromJsonOverwrite(value.StringRef(), record, error);
    if (!value.IsObject()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    Detail::ReadRecord(value, record);
    return true;
}

// A new record (default fields) read from text.
template <Record T>
std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
    T record{};
    if (!FromJsonOverwrite(text, record, error)) return std::nullopt;
    return record;
}

template <Record T>
std::optional<T> FromValue(const JsonValue& value, std::string* error = nullptr) {
    T record{};
    if (!FromValueOverwrite(value, record, error)) return std::nullopt;
    return record;
}

}  // namespace Engine::Json
