/*
 * Feeds the same text to the JSON document parser and to the record reader, independently of each
 * other. Accepted input is written out and read again, and the result must match; refused input
 * must come with an error text. The record types exist only to lead the reader and writer through
 * many kinds of field.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

namespace GolfFuzz {

namespace {

// The underlying type is narrower than int, so enum fields are tried with a limited range too.
enum class Grade : int16_t { Low, High };

// Used in Everything both as a single nested record and as the element of a list, and holds a list
// itself.
struct Part {
    int id = 1;
    std::string name;
    std::vector<float> values;
    // One visitor template names the fields for reading and writing alike, so both directions use
    // the same keys.
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("values", values);
    }
};

// A record with a field of every stored kind.
struct Everything {
    bool flag = true;
    int8_t tiny = 0;
    uint16_t small = 0;
    int32_t count = 0;
    int64_t big = 0;
    uint64_t ubig = 0;
    float ratio = 0;
    double exact = 0;
    std::string text;
    Grade grade = Grade::Low;
    std::vector<int> numbers;
    std::vector<bool> flags;
    std::vector<std::string> texts;
    Engine::Vector2 at2;
    Engine::Vector3 at3;
    Engine::Quaternion turn;
    Engine::Color tint;
    Part part;
    std::vector<Part> parts;
    // Holds a JSON value as it stands, so a record can also carry content without a fixed shape.
    Engine::JsonValue raw;
    template <class V>
    void Fields(V& v) {
        v("flag", flag);
        v("tiny", tiny);
        v("small", small);
        v("count", count);
        v("big", big);
        v("ubig", ubig);
        v("ratio", ratio);
        v("exact", exact);
        v("text", text);
        v("grade", grade);
        v("numbers", numbers);
        v("flags", flags);
        v("texts", texts);
        v("at2", at2);
        v("at3", at3);
        v("turn", turn);
        v("tint", tint);
        v("part", part);
        v("parts", parts);
        v("raw", raw);
    }
};

void Document(std::string_view text) {
    std::string error;
    std::optional<Engine::JsonValue> doc = Engine::JsonValue::Parse(text, &error);
    if (!doc) {
        Require(!error.empty(), "a refused document names its fault");
        return;
    }
    // Compact and indented output must both lead back to the same document, so layout may not
    // change any content.
    for (bool pretty : {false, true}) {
        std::string dumped = doc->Dump(pretty);
        std::optional<Engine::JsonValue> again = Engine::JsonValue::Parse(dumped);
        Require(again.has_value(), "written JSON reads back");
        Require(*again == *doc, "written JSON reads back as the same document");
    }
}

// Tests stability after the first write, not equality with the input: the text may be written
// differently from how it came in, but reading and writing it once more must change nothing.
void Records(std::string_view text) {
    Everything record;
    std::string error;
    if (!Engine::Json::FromJsonOverwrite(text, record, &error)) {
        Require(!error.empty(), "a refused record names its fault");
        return;
    }
    std::string written = Engine::Json::ToJson(record);
    std::optional<Everything> again = Engine::Json::FromJson<Everything>(written);
    Require(again.has_value(), "a written record reads back");
    // Everything has no comparison of its own, so the two written texts stand in for the two
    // records.
    Require(Engine::Json::ToJson(*again) == written, "a written record reads back the same");
    Require(Engine::Json::ToValue(record).IsObject(), "a record is an object");
}

}  // namespace

// A text refused as a document still goes on to the record reader, whose own refusal is checked
// separately.
void JsonOne(const uint8_t* data, size_t size) {
    std::string_view text = AsText(data, size);
    Document(text);
    Records(text);
}

}  // namespace GolfFuzz
