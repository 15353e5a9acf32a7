/*
 * Builds JSON text in one growing string, placing commas, line breaks and indentation as calls
 * arrive. Scalars, containers and keys pass through BeforeValue, which consults the stack of open
 * containers to decide what must precede them. A key takes the separator for its member and sets a
 * flag so that the value after it adds none. Value walks a JsonValue tree using the same calls a
 * direct user would make. Begin and End calls must pair up, and inside an object a Key comes
 * before its value.
 */
#include "engine/json/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Utf8.h"
#include "engine/json/JsonValue.h"

namespace Engine {

namespace {

// Makes a whole number read back as floating: "3" -> "3.0". Exponent forms
// ("1e+20") already do.
void AppendFloatingText(std::string& out, const char* begin, const char* end) {
    out.append(begin, end);
    // Expects finite input: "inf" has none of these characters and would gain a ".0", so both
    // callers divert such values first.
    for (const char* p = begin; p != end; ++p)
        if (*p == '.' || *p == 'e' || *p == 'E') return;
    out += ".0";
}

}  // namespace

void JsonWriter::NewLine() {
    out_ += '\n';
    // Indentation follows the current stack depth, so callers push or pop before asking for the
    // line.
    out_.append(levels_.size() * 4, ' ');
}

void JsonWriter::BeforeValue() {
    // The separator was already written ahead of the key; a second one would split the pair.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    // The count is tested before it rises: the first member sees 0 and gets no comma, the second
    // sees 1 and does.
    if (level.count++ > 0) out_ += ',';
    if (pretty_) NewLine();
}

void JsonWriter::Close(char c) {
    if (levels_.empty()) return;
    bool hadMembers = levels_.back().count > 0;
    // Popped before the line break so the bracket lines up with the line that opened it. An empty
    // container skips the break and stays as {} or [].
    levels_.pop_back();
    if (pretty_ && hadMembers) NewLine();
    out_ += c;
}

void JsonWriter::BeginObject() {
    // Must precede the push, so that the object is counted as a member of its parent and not of
    // itself.
    BeforeValue();
    out_ += '{';
    levels_.push_back({true, 0});
}

void JsonWriter::EndObject() {
    Close('}');
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    levels_.push_back({false, 0});
}

void JsonWriter::EndArray() {
    Close(']');
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    Quote(name);
    out_ += pretty_ ? ": " : ":";
    afterKey_ = true;
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Bool(bool b) {
    BeforeValue();
    out_ += b ? "true" : "false";
}

void JsonWriter::Int(int64_t i) {
    BeforeValue();
    // The longest int64_t text, -9223372036854775808, takes 20 characters.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, i);
    out_.append(buf, r.ptr);
}

void JsonWriter::UInt(uint64_t u) {
    BeforeValue();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, u);
    out_.append(buf, r.ptr);
}

void JsonWriter::Float(float f) {
    // Null writes its own separator, so this test comes before BeforeValue to avoid counting the
    // member twice.
    if (!std::isfinite(f)) return Null();
    BeforeValue();
    char buf[32];
    // The float overload gives 0.1 for 0.1f; widening to double first would print
    // 0.10000000149011612.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    AppendFloatingText(out_, buf, r.ptr);
}

void JsonWriter::Double(double d) {
    if (!std::isfinite(d)) return Null();
    BeforeValue();
    // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308.
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    AppendFloatingText(out_, buf, r.ptr);
}

void JsonWriter::String(std::string_view s) {
    BeforeValue();
    Quote(s);
}

void JsonWriter::Quote(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out_ += '"';
    // No increment in the header: a multi-byte sequence advances by its length, other bytes by
    // one.
    for (size_t i = 0; i < s.size();) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the test below.
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // Ill-formed bytes are written as U+FFFD, one each.
            const Utf8::Sequence q = Utf8::At(s, i);
            if (q.wellFormed) {
                out_.append(s.data() + i, q.length);
                i += q.length;
            } else {
                Utf8::Append(out_, Utf8::Replacement);
                ++i;
            }
            continue;
        }
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out_ += "\\u00";
                    out_ += hex[c >> 4];
                    out_ += hex[c & 15];
                } else {
                    out_ += static_cast<char>(c);
                }
        }
        ++i;
    }
    out_ += '"';
}

// Recurses once per nesting level; for a parsed tree MaxDepth bounds the open containers.
void JsonWriter::Value(const JsonValue& v) {
    switch (v.Type()) {
        case JsonType::Null:
            Null();
            break;
        case JsonType::Bool:
            Bool(v.AsBool());
            break;
        case JsonType::Integer: {
            // Values past INT64_MAX are held unsigned.
            uint64_t u = v.AsUInt64(0);
            // A negative integer makes AsUInt64 answer 0, which leads to the signed branch: -5
            // gives u = 0 and is written by Int as -5.
            if (u > static_cast<uint64_t>(INT64_MAX))
                UInt(u);
            else
                Int(v.AsInt64());
            break;
        }
        case JsonType::Floating:
            Double(v.AsDouble());
            break;
        case JsonType::String:
            String(v.StringRef());
            break;
        case JsonType::Array:
            BeginArray();
            for (const JsonValue& e : v.Elements()) Value(e);
            EndArray();
            break;
        case JsonType::Object:
            BeginObject();
            for (const auto& [key, value] : v.Members()) {
                Key(key);
                Value(value);
            }
            EndObject();
            break;
    }
}

}  // namespace Engine
