/*
 * Holds the parts of record reading and writing that do not depend on the record's type, called by
 * the templates in Json.h. ParseObject gives the document, FindMember picks a field's value from
 * it, and the Read functions convert it. They assign only on success, which is how a mismatched
 * member leaves a field unchanged. The Write functions send keys and numbers to the JsonWriter in
 * a fixed order.
 */
#include "engine/json/Json.h"

namespace Engine::Json::Detail {

std::optional<JsonValue> ParseObject(std::string_view text, std::string* error) {
    std::optional<JsonValue> v = JsonValue::Parse(text, error);
    if (v && !v->IsObject()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    return v;
}

// Searches circularly from hint: with 3 members and hint 2 it tries 2, 0, 1. After a hit on the
// last member hint equals the count, and the modulo wraps it to 0. An empty object skips the loop,
// so there is no modulo by zero.
const JsonValue* FindMember(const JsonValue& object, std::string_view key, size_t& hint) {
    const JsonValue::Object& members = object.Members();
    size_t n = members.size();
    for (size_t step = 0; step < n; ++step) {
        size_t i = (hint + step) % n;
        if (members[i].first == key) {
            hint = i + 1;
            return &members[i].second;
        }
    }
    return nullptr;
}

// The templates pass the field type's limits: for int8_t, 200 exceeds 127 and is refused before
// the narrowing cast.
bool ReadSigned(const JsonValue& v, int64_t lo, int64_t hi, int64_t& out) {
    std::optional<int64_t> i = v.TryInt64();
    if (!i || *i < lo || *i > hi) return false;
    out = *i;
    return true;
}

bool ReadUnsigned(const JsonValue& v, uint64_t hi, uint64_t& out) {
    std::optional<uint64_t> u = v.TryUInt64();
    if (!u || *u > hi) return false;
    out = *u;
    return true;
}

bool ReadFloat(const JsonValue& v, float& out) {
    std::optional<float> f = v.TryFloat();
    if (!f) return false;
    out = *f;
    return true;
}

bool ReadDouble(const JsonValue& v, double& out) {
    std::optional<double> d = v.TryDouble();
    if (!d) return false;
    out = *d;
    return true;
}

void WriteMath(JsonWriter& w, const Vector2& v) {
    w.BeginObject();
    w.Key("x");
    w.Float(v.x);
    w.Key("y");
    w.Float(v.y);
    w.EndObject();
}

void WriteMath(JsonWriter& w, const Vector3& v) {
    w.BeginObject();
    w.Key("x");
    w.Float(v.x);
    w.Key("y");
    w.Float(v.y);
    w.Key("z");
    w.Float(v.z);
    w.EndObject();
}

void WriteMath(JsonWriter& w, const Quaternion& q) {
    w.BeginObject();
    w.Key("x");
    w.Float(q.x);
    w.Key("y");
    w.Float(q.y);
    w.Key("z");
    w.Float(q.z);
    w.Key("w");
    w.Float(q.w);
    w.EndObject();
}

void WriteMath(JsonWriter& w, const Color& c) {
    w.BeginObject();
    w.Key("r");
    w.Float(c.r);
    w.Key("g");
    w.Float(c.g);
    w.Key("b");
    w.Float(c.b);
    w.Key("a");
    w.Float(c.a);
    w.EndObject();
}

// Reading {"x":5} over (1, 2) gives (5, 2).
void ReadMath(const JsonValue& v, Vector2& out) {
    ReadFloat(v.Get("x"), out.x);
    ReadFloat(v.Get("y"), out.y);
}

void ReadMath(const JsonValue& v, Vector3& out) {
    ReadFloat(v.Get("x"), out.x);
    ReadFloat(v.Get("y"), out.y);
    ReadFloat(v.Get("z"), out.z);
}

void ReadMath(const JsonValue& v, Quaternion& out) {
    ReadFloat(v.Get("x"), out.x);
    ReadFloat(v.Get("y"), out.y);
    ReadFloat(v.Get("z"), out.z);
    ReadFloat(v.Get("w"), out.w);
}

void ReadMath(const JsonValue& v, Color& out) {
    ReadFloat(v.Get("r"), out.r);
    ReadFloat(v.Get("g"), out.g);
    ReadFloat(v.Get("b"), out.b);
    ReadFloat(v.Get("a"), out.a);
}

}  // namespace Engine::Json::Detail
