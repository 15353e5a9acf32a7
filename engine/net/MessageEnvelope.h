#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/net/MessageType.h"

namespace Engine::Net {

class NetworkReader;
class NetworkWriter;

// Framing of one message: 16-bit little-endian length of what follows the
// four-byte header, 16-bit little-endian type, then the payload. A command or
// remote call's payload is the packed message id, the packed network id of the
// object, then the arguments. Several messages may share one packet.
class MessageEnvelope {
public:
    static constexpr size_t HeaderSize = 4;
    static constexpr size_t MaxPayload = 65535;

    struct Call {
        uint32_t messageId = 0;
        uint32_t netId = 0;
        std::span<const uint8_t> args;
    };

    // Starts a message in place and returns where its header is; Finish writes
    // the length once the payload is known. Finish fails the writer when the
    // payload does not fit the 16-bit length.
    static size_t Begin(NetworkWriter& out, MessageType type);
    static bool Finish(NetworkWriter& out, size_t start);

    // A whole command or remote call.
    static bool WriteCall(NetworkWriter& out, MessageType kind, uint32_t messageId, uint32_t netId,
                          std::span<const uint8_t> args);

    // Takes the next message off a packet. False at the end of the packet or
    // when the header is damaged (the packet reader is then failed and the
    // rest of the packet cannot be framed).
    static bool Read(NetworkReader& packet, uint16_t& type, std::span<const uint8_t>& payload);
    // Splits a command or remote call payload into id, network id and argument bytes.
    static bool ReadCall(std::span<const uint8_t> payload, Call& call,
                         std::string* error = nullptr);
};

}  // namespace Engine::Net
