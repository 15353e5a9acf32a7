/*
 * Builds calls from already encoded arguments and turns framing failures into error texts on the
 * writer, the reader or a caller's string.
 */
#include "engine/net/MessageEnvelope.h"

#include <string>

namespace Engine::Net {

bool MessageEnvelope::FinishFailed(NetworkWriter& out, size_t start) {
    // Tested before subtracting, as sizes are unsigned: start 10 and size 12 would wrap instead of
    // giving -2.
    if (start + HeaderSize > out.Size()) {
        out.Fail("message finished before it was begun");
        return false;
    }
    size_t payload = out.Size() - start - HeaderSize;
    out.Fail("message of " + std::to_string(payload) + " bytes exceeds the 16-bit length");
    return false;
}

bool MessageEnvelope::WriteCall(NetworkWriter& out, MessageType kind, uint32_t messageId,
                                uint32_t netId, std::span<const uint8_t> args) {
    size_t start = Begin(out, kind);
    WireWrite{out}(messageId, netId);
    out.WriteBytes(args.data(), args.size());
    return Finish(out, start);
}

bool MessageEnvelope::ReadFailed(NetworkReader& packet, uint16_t length) {
    packet.Fail("message length " + std::to_string(length) + " exceeds the " +
                std::to_string(packet.Remaining()) + " bytes left in the packet");
    return false;
}

bool MessageEnvelope::ReadCallFailed(std::span<const uint8_t> payload, std::string* error) {
    // Repeats the two id reads through a reader only to obtain the error text that the in-place
    // decoding cannot give.
    NetworkReader r(payload);
    r.ReadPackedUInt32();
    r.ReadPackedUInt32();
    if (error) *error = r.Error();
    return false;
}

}  // namespace Engine::Net
