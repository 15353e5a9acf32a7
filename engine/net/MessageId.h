#pragma once
#include <cstdint>
#include <string_view>

#include "engine/net/Utf8.h"

namespace Engine::Net {

// Commands and remote calls are named on the wire by a 32-bit hash of
// "Class:Cmd:Name" or "Class:Rpc:Name": h = h * 31 + unit over the text's
// UTF-16 code units, wrapping at 32 bits. Both devices must agree bit for bit.
class MessageId {
public:
    static constexpr uint32_t Hash(std::u16string_view text) {
        uint32_t h = 0;
        for (char16_t c : text) h = h * 31u + static_cast<uint32_t>(c);
        return h;
    }
    // The same hash of UTF-8 text (converted to UTF-16 units on the fly).
    static constexpr uint32_t Hash(std::string_view utf8) {
        uint32_t h = 0;
        Utf8::ForEachUtf16Unit(utf8, [&](char16_t c) { h = h * 31u + static_cast<uint32_t>(c); });
        return h;
    }
    // Id of a command: className is the class's simple name, name the full
    // message name ("CmdCameraRotate").
    static constexpr uint32_t Command(std::string_view className, std::string_view name) {
        return Join(className, ":Cmd:", name);
    }
    static constexpr uint32_t Rpc(std::string_view className, std::string_view name) {
        return Join(className, ":Rpc:", name);
    }

private:
    static constexpr uint32_t Join(std::string_view a, std::string_view b, std::string_view c) {
        uint32_t h = 0;
        auto step = [&](char16_t u) { h = h * 31u + static_cast<uint32_t>(u); };
        Utf8::ForEachUtf16Unit(a, step);
        Utf8::ForEachUtf16Unit(b, step);
        Utf8::ForEachUtf16Unit(c, step);
        return h;
    }
};

}  // namespace Engine::Net
