/*
 * Turns JSON text into a tree of values, answers typed reads on that tree, edits it and hands it
 * to JsonWriter for output. Parse feeds the text to nlohmann's event parser, whose callbacks place
 * values through a stack of open containers, and the finished root is then moved out. Numeric
 * reads share the Try functions, which hold the range rules, while the As functions add the
 * default. Lookups that miss answer shared constant objects, whereas references into a real
 * container last only until that container changes.
 */
#include "engine/json/JsonValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/json/JsonWriter.h"

namespace Engine {

namespace {

// Largest double that still rounds to a finite float (FLT_MAX plus half an ulp).
constexpr double FloatRoundingLimit = 3.4028235677973366e38;

// A function-local static, so the reference StringRef passes on outlives the value that was asked.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

}  // namespace

// Builds a JsonValue from nlohmann's event parser, so no nlohmann document is
// ever made and the nesting limit is enforced while reading.
class JsonBuilder {
public:
    using Json = nlohmann::json;

    // The answer of a handler steers sax_parse: true reads on, false ends the parse at once.
    bool null() { return Add(JsonValue()); }
    bool boolean(bool b) { return Add(JsonValue(b)); }
    bool number_integer(Json::number_integer_t i) { return Add(JsonValue(i)); }
    // The integer constructor stores anything up to INT64_MAX as int64_t, so a parsed 5 compares
    // equal to JsonValue(5).
    bool number_unsigned(Json::number_unsigned_t u) { return Add(JsonValue(u)); }
    bool number_float(Json::number_float_t d, const Json::string_t&) { return Add(JsonValue(d)); }
    bool string(Json::string_t& s) { return Add(JsonValue(std::move(s))); }
    bool binary(Json::binary_t&) { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(JsonValue::MakeObject()); }
    bool key(Json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() {
        // Runs before the pop because the closing object is still the stack top. No child is open
        // by now, so no pointer on the stack refers to the members being rearranged.
        Dedupe(std::get<JsonValue::Object>(stack_.back()->value_));
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(JsonValue::MakeArray()); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto p = what.find("] "); !what.empty() && what[0] == '[' && p != std::string::npos)
            what.erase(0, p + 2);
        return Fail(what);
    }

    JsonValue root;
    std::string error;

private:
    bool Fail(std::string why) {
        // The first reason wins; a later failure does not overwrite it.
        if (error.empty()) error = std::move(why);
        return false;
    }

    // Places a value in the open container (or as the root) and answers where it lives.
    JsonValue* Place(JsonValue v) {
        // An empty stack means the value is the document itself, whether scalar or container.
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        JsonValue* top = stack_.back();
        if (auto* arr = std::get_if<JsonValue::Array>(&top->value_)) {
            arr->push_back(std::move(v));
            return &arr->back();
        }
        auto& obj = std::get<JsonValue::Object>(top->value_);
        obj.emplace_back(std::move(key_), std::move(v));
        // A moved-from string has unspecified content, so it is reset before the next key arrives.
        key_.clear();
        return &obj.back().second;
    }

    bool Add(JsonValue v) {
        Place(std::move(v));
        return true;
    }

    bool Open(JsonValue container) {
        // Checked before the push: with 256 containers open, the 257th is refused.
        if (stack_.size() >= static_cast<size_t>(JsonValue::MaxDepth))
            return Fail("nesting deeper than " + std::to_string(JsonValue::MaxDepth) + " levels");
        // The open container's storage cannot move: only the innermost open
        // container grows.
        stack_.push_back(Place(std::move(container)));
        return true;
    }

    // A repeated key keeps its first position and its last value.
    static void Dedupe(JsonValue::Object& members) {
        if (members.size() < 2) return;
        bool repeated = false;
        // Up to eight members take at most 28 pairwise comparisons and need no hash table.
        if (members.size() <= 8) {
            for (size_t i = 1; i < members.size() && !repeated; ++i)
                for (size_t j = 0; j < i && !repeated; ++j)
                    repeated = members[i].first == members[j].first;
        } else {
            // The views point into the members' own keys, which holds because this pass moves
            // nothing.
            std::unordered_map<std::string_view, size_t> seen;
            seen.reserve(members.size());
            for (size_t i = 0; i < members.size() && !repeated; ++i)
                repeated = !seen.emplace(members[i].first, i).second;
        }
        if (!repeated) return;
        JsonValue::Object kept;
        // Keys are copied here, unlike in the scan above, because the members are moved away while
        // the map is still in use.
        std::unordered_map<std::string, size_t> at;
        // For a:1, b:2, a:3 the first two land at 0 and 1; the third finds a at 0 and replaces the
        // value there, giving a:3, b:2.
        for (auto& m : members) {
            auto it = at.find(m.first);
            if (it == at.end()) {
                at.emplace(m.first, kept.size());
                kept.push_back(std::move(m));
            } else {
                kept[it->second].second = std::move(m.second);
            }
        }
        members = std::move(kept);
    }

    // Open containers, outermost first. The pointers lead into root, so the builder must stay
    // where it is while parsing.
    std::vector<JsonValue*> stack_;
    // Name waiting for its value; for a container it is used up when the container opens, which
    // frees it for the keys inside.
    std::string key_;
};

JsonValue::JsonValue(float f) {
    // NaN and infinities have no decimal digits to go through, so they are widened directly.
    if (!std::isfinite(f)) {
        value_ = static_cast<double>(f);
        return;
    }
    // Plain widening would turn 0.1f into 0.10000000149011612; going through the text "0.1" gives
    // the double 0.1.
    char buf[32];
    auto w = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, w.ptr, d);
    value_ = d;
}

JsonType JsonValue::Type() const {
    // The numbers are positions in the variant declared in the header, so reordering its
    // alternatives means changing these cases too.
    switch (value_.index()) {
        case 0:
            return JsonType::Null;
        case 1:
            return JsonType::Bool;
        case 2:
        case 3:
            return JsonType::Integer;
        case 4:
            return JsonType::Floating;
        case 5:
            return JsonType::String;
        case 6:
            return JsonType::Array;
        default:
            return JsonType::Object;
    }
}

bool JsonValue::AsBool(bool def) const {
    const bool* b = std::get_if<bool>(&value_);
    return b ? *b : def;
}

int JsonValue::AsInt(int def) const {
    // Reading 64 bits first lets the range be tested before narrowing: 3000000000 answers the
    // default instead of wrapping.
    std::optional<int64_t> v = TryInt64();
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(*v);
}

int64_t JsonValue::AsInt64(int64_t def) const {
    return TryInt64().value_or(def);
}
uint64_t JsonValue::AsUInt64(uint64_t def) const {
    return TryUInt64().value_or(def);
}
float JsonValue::AsFloat(float def) const {
    return TryFloat().value_or(def);
}
double JsonValue::AsDouble(double def) const {
    return TryDouble().value_or(def);
}

// An unsigned alternative needs no branch: the constructor uses it just for values above
// INT64_MAX, which cannot fit here.
std::optional<int64_t> JsonValue::TryInt64() const {
    if (const int64_t* i = std::get_if<int64_t>(&value_)) return *i;
    if (const double* d = std::get_if<double>(&value_)) {
        // Whole and -2^63 <= d < 2^63.
        if (std::isfinite(*d) && *d == std::trunc(*d) && *d >= -9223372036854775808.0 &&
            *d < 9223372036854775808.0)
            return static_cast<int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<uint64_t> JsonValue::TryUInt64() const {
    if (const int64_t* i = std::get_if<int64_t>(&value_)) {
        if (*i >= 0) return static_cast<uint64_t>(*i);
        return std::nullopt;
    }
    if (const uint64_t* u = std::get_if<uint64_t>(&value_)) return *u;
    if (const double* d = std::get_if<double>(&value_)) {
        // The upper bound is 2^64 and exclusive, since the largest uint64_t is not representable
        // as a double and would round up to it. Negative zero passes and gives 0.
        if (std::isfinite(*d) && *d == std::trunc(*d) && *d >= 0.0 && *d < 18446744073709551616.0)
            return static_cast<uint64_t>(*d);
    }
    return std::nullopt;
}

std::optional<float> JsonValue::TryFloat() const {
    std::optional<double> d = TryDouble();
    if (!d) return std::nullopt;
    if (!std::isfinite(*d)) return static_cast<float>(*d);
    // Converting a double past the float range is undefined; refuse it, but
    // keep values that round to FLT_MAX (its shortest text reads as slightly more).
    if (std::fabs(*d) >= FloatRoundingLimit) return std::nullopt;
    // JsonValue(FLT_MAX) holds 3.4028235e38, a little above FLT_MAX itself but under the limit, so
    // it comes back as exactly FLT_MAX.
    if (std::fabs(*d) > std::numeric_limits<float>::max())
        return *d > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    return static_cast<float>(*d);
}

// Integers beyond 2^53 may lose their low digits: 9007199254740993 reads as 9007199254740992.
std::optional<double> JsonValue::TryDouble() const {
    if (const double* d = std::get_if<double>(&value_)) return *d;
    if (const int64_t* i = std::get_if<int64_t>(&value_)) return static_cast<double>(*i);
    if (const uint64_t* u = std::get_if<uint64_t>(&value_)) return static_cast<double>(*u);
    return std::nullopt;
}

std::string JsonValue::AsString(std::string_view def) const {
    if (const std::string* s = std::get_if<std::string>(&value_)) return *s;
    return std::string(def);
}

const std::string& JsonValue::StringRef() const {
    if (const std::string* s = std::get_if<std::string>(&value_)) return *s;
    return EmptyString();
}

size_t JsonValue::Size() const {
    if (const Array* a = std::get_if<Array>(&value_)) return a->size();
    if (const Object* o = std::get_if<Object>(&value_)) return o->size();
    return 0;
}

const JsonValue& JsonValue::operator[](size_t index) const {
    const Array* a = std::get_if<Array>(&value_);
    // A miss yields a null value that can itself be indexed, so a chain of lookups may run through
    // absent steps without checks between them.
    return a && index < a->size() ? (*a)[index] : NullValue();
}

// A linear scan in insertion order, so the cost grows with the member count.
const JsonValue* JsonValue::Find(std::string_view key) const {
    const Object* o = std::get_if<Object>(&value_);
    if (!o) return nullptr;
    for (const auto& m : *o)
        if (m.first == key) return &m.second;
    return nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
    // as_const selects the const overload; without it this function would call itself. Casting
    // const away is allowed because this object is not const here.
    return const_cast<JsonValue*>(std::as_const(*this).Find(key));
}

const JsonValue& JsonValue::Get(std::string_view key) const {
    const JsonValue* v = Find(key);
    return v ? *v : NullValue();
}

// The value parameter is its own object, so a copy of this value or of one of its members can be
// stored even though the old content is dropped first. Adding a member may reallocate the vector
// and invalidate references from earlier calls.
JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
    if (!IsObject()) value_ = Object{};
    if (JsonValue* existing = Find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    auto& o = std::get<Object>(value_);
    o.emplace_back(std::string(key), std::move(value));
    return o.back().second;
}

// As with Set, the returned reference holds until a later Push makes the vector grow.
JsonValue& JsonValue::Push(JsonValue value) {
    if (!IsArray()) value_ = Array{};
    auto& a = std::get<Array>(value_);
    a.push_back(std::move(value));
    return a.back();
}

bool JsonValue::Remove(std::string_view key) {
    Object* o = std::get_if<Object>(&value_);
    if (!o) return false;
    for (auto it = o->begin(); it != o->end(); ++it) {
        if (it->first == key) {
            // Erasing shifts later members down, which keeps their order but invalidates the
            // iterator, hence the immediate return.
            o->erase(it);
            return true;
        }
    }
    return false;
}

const JsonValue::Object& JsonValue::Members() const {
    static const Object empty;
    const Object* o = std::get_if<Object>(&value_);
    return o ? *o : empty;
}

const JsonValue::Array& JsonValue::Elements() const {
    static const Array empty;
    const Array* a = std::get_if<Array>(&value_);
    return a ? *a : empty;
}

bool JsonValue::operator==(const JsonValue& other) const {
    // The variant compares the held alternative first, then the content. A tree containing NaN is
    // therefore unequal even to itself.
    return value_ == other.value_;
}

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
    // The library's reader takes a NUL byte for the end of the text and would
    // ignore whatever follows; no JSON text holds a raw NUL.
    if (text.find('\0') != std::string_view::npos) {
        if (error) *error = "NUL byte in JSON text";
        return std::nullopt;
    }
    JsonBuilder builder;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The event parser reports through parse_error; this is only a guard.
        if (builder.error.empty()) builder.error = e.what();
        ok = false;
    }
    if (!ok) {
        // The fallback text covers a parse that ended without a recorded reason.
        if (error) *error = builder.error.empty() ? "invalid JSON" : builder.error;
        return std::nullopt;
    }
    // Clears a message left from an earlier call that used the same string.
    if (error) error->clear();
    // A member of a local is not moved implicitly; without std::move the whole tree would be
    // copied.
    return std::move(builder.root);
}

std::string JsonValue::Dump(bool pretty) const {
    JsonWriter w(pretty);
    w.Value(*this);
    return w.Take();
}

const JsonValue& JsonValue::NullValue() {
    static const JsonValue null;
    return null;
}

}  // namespace Engine
