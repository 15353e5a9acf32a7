#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class JsonValue;

// Streams JSON text: the one writer behind JsonValue::Dump and the record
// writer, so both forms look alike. Compact form has no spaces at all
// ({"a":1,"b":[]}); the indented form puts each member on its own line, four
// spaces per level, with "key": value.
//
// Numbers: floats and doubles use the shortest text that reads back to the
// same value, and keep a ".0" when whole (3.0f -> 3.0, -0.0f -> -0.0) so they
// read back as floating values. NaN and infinities have no JSON form and are
// written as null. Strings are escaped as RFC 8259 asks; bytes that are not
// well-formed UTF-8 are written as U+FFFD so the text always parses again.
class JsonWriter {
public:
    explicit JsonWriter(bool pretty = false) : pretty_(pretty) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // Member name inside an object; the next call writes its value.
    void Key(std::string_view name);

    void Null();
    void Bool(bool b);
    void Int(int64_t i);
    void UInt(uint64_t u);
    void Float(float f);
    void Double(double d);
    void String(std::string_view s);
    void Value(const JsonValue& v);

    const std::string& Text() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    struct Level {
        bool isObject;
        int count;
    };
    void BeforeValue();
    void NewLine();
    void Close(char c);
    void Quote(std::string_view s);

    bool pretty_;
    bool afterKey_ = false;
    std::vector<Level> levels_;
    std::string out_;
};

}  // namespace Engine
