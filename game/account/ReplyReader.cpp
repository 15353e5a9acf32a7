/*
 * Reads a reply's members leniently: a missing or malformed one gives empty text or no value, not
 * an error. The reads by key look the member up and pass it to the static ones, so a bare JSON
 * value follows the same rules.
 */
#include "game/account/ReplyReader.h"

#include <charconv>

ReplyReader ReplyReader::FromText(std::string_view functionResult) {
    auto parsed = Engine::JsonValue::Parse(functionResult);
    if (!parsed || !parsed->IsObject()) return ReplyReader(Engine::JsonValue::MakeObject());
    return ReplyReader(std::move(*parsed));
}

std::string ReplyReader::TextOf(const Engine::JsonValue& v) {
    if (v.IsString()) return v.StringRef();
    if (v.IsNull()) return {};
    return v.Dump();
}

std::string ReplyReader::Text(std::string_view key) const {
    const Engine::JsonValue* v = result_.Find(key);
    return v ? TextOf(*v) : std::string();
}

// The leading plus is dropped because from_chars does not accept one. The whole text must be used
// up, so "+12" gives 12, while "12.5", "12 " and a number too large for 64 bits give nothing.
std::optional<int64_t> ReplyReader::IntegerOf(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int64_t> ReplyReader::Integer(std::string_view key) const {
    return IntegerOf(Text(key));
}

std::optional<Engine::JsonValue> ReplyReader::RecordOf(const Engine::JsonValue& v) {
    if (v.IsObject() || v.IsArray()) return v;
    if (v.IsString()) {
        auto parsed = Engine::JsonValue::Parse(v.StringRef());
        if (parsed && (parsed->IsObject() || parsed->IsArray())) return parsed;
    }
    return std::nullopt;
}

std::optional<Engine::JsonValue> ReplyReader::Record(std::string_view key) const {
    const Engine::JsonValue* v = result_.Find(key);
    return v ? RecordOf(*v) : std::nullopt;
}
