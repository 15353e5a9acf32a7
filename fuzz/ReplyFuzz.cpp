/*
 * Reads arbitrary bytes as a reply, walks whatever members come out, then asks for a fixed set of
 * keys whether or not the reply has them. Only the walk checks its answers; the later results are
 * dropped, so those calls merely have to return.
 */
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/account/ReplyReader.h"

namespace GolfFuzz {

namespace {

// Reads every member of a value by every rule, two records deep.
void ReadAll(const ReplyReader& reader, int depth) {
    for (const auto& member : reader.Root().Members()) {
        const std::string& key = member.first;
        Require(reader.Has(key), "a member is there");
        std::string text = reader.Text(key);
        std::optional<int64_t> integer = reader.Integer(key);
        Require(integer == ReplyReader::IntegerOf(text), "a number is read from its text");
        std::optional<Engine::JsonValue> record = reader.Record(key);
        // The root is depth 0, so records at depths 1 and 2 are read, but a record inside depth 2
        // is not opened.
        if (record && depth < 2) ReadAll(ReplyReader(std::move(*record)), depth + 1);
    }
}

}  // namespace

void ReplyOne(const uint8_t* data, size_t size) {
    ReplyReader reader = ReplyReader::FromText(AsText(data, size));
    ReadAll(reader, 0);
    for (const char* key : {"Data", "Value", "Info", "Count", "Result", ""}) {
        reader.Text(key);
        reader.Integer(key);
        reader.Record(key);
    }
    ReplyReader::RecordOf(Engine::JsonValue(std::string(AsText(data, size))));
}

}  // namespace GolfFuzz
