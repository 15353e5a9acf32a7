#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"

// Reads the members of a cloud-function result by the common rules: scalars
// are strings (absent: empty text), numbers come from their text form, and
// nested records may arrive as an object or as a string holding JSON text.
class ReplyReader {
public:
    explicit ReplyReader(Engine::JsonValue result) : result_(std::move(result)) {}
    // Parses the result text; an unreadable one reads as an empty object.
    static ReplyReader FromText(std::string_view functionResult);

    bool Has(std::string_view key) const { return result_.Has(key); }
    // A scalar member as text: a string as it is, a number or flag in its
    // JSON form, anything absent as empty text.
    std::string Text(std::string_view key) const;
    // A decimal integer from the member's text form; nothing when it is not one.
    std::optional<int64_t> Integer(std::string_view key) const;
    // A nested record, from an object or from JSON text; nothing when absent
    // or unreadable.
    std::optional<Engine::JsonValue> Record(std::string_view key) const;

    const Engine::JsonValue& Root() const { return result_; }

    // The same reads on any value.
    static std::string TextOf(const Engine::JsonValue& v);
    static std::optional<int64_t> IntegerOf(std::string_view text);
    static std::optional<Engine::JsonValue> RecordOf(const Engine::JsonValue& v);

private:
    Engine::JsonValue result_;
};
