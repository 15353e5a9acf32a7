#include "engine/net/MessageEnvelope.h"

#include <string>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

namespace Engine::Net {

size_t MessageEnvelope::Begin(NetworkWriter& out, MessageType type) {
    size_t start = out.Size();
    out.WriteUInt16(0);
    out.WriteUInt16(static_cast<uint16_t>(type));
    return start;
}

bool MessageEnvelope::Finish(NetworkWriter& out, size_t start) {
    if (out.Failed()) return false;
    if (start + HeaderSize > out.Size()) {
        out.Fail("message finished before it was begun");
        return false;
    }
    size_t payload = out.Size() - start - HeaderSize;
    if (payload > MaxPayload) {
        out.Fail("message of " + std::to_string(payload) + " bytes exceeds the 16-bit length");
        return false;
    }
    out.PatchUInt16(start, static_cast<uint16_t>(payload));
    return out.Ok();
}

bool MessageEnvelope::WriteCall(NetworkWriter& out, MessageType kind, uint32_t messageId,
                                uint32_t netId, std::span<const uint8_t> args) {
    size_t start = Begin(out, kind);
    out.WritePackedUInt32(messageId);
    out.WritePackedUInt32(netId);
    out.WriteBytes(args.data(), args.size());
    return Finish(out, start);
}

bool MessageEnvelope::Read(NetworkReader& packet, uint16_t& type,
                           std::span<const uint8_t>& payload) {
    if (packet.Failed() || packet.Remaining() == 0) return false;
    if (packet.Remaining() < HeaderSize) {
        packet.Fail("truncated message header");
        return false;
    }
    uint16_t length = packet.ReadUInt16();
    type = packet.ReadUInt16();
    if (length > packet.Remaining()) {
        packet.Fail("message length " + std::to_string(length) + " exceeds the " +
                    std::to_string(packet.Remaining()) + " bytes left in the packet");
        return false;
    }
    payload = packet.ReadBytes(length);
    return packet.Ok();
}

bool MessageEnvelope::ReadCall(std::span<const uint8_t> payload, Call& call, std::string* error) {
    NetworkReader r(payload);
    call.messageId = r.ReadPackedUInt32();
    call.netId = r.ReadPackedUInt32();
    if (r.Failed()) {
        if (error) *error = r.Error();
        return false;
    }
    call.args = payload.subspan(r.Position());
    return true;
}

}  // namespace Engine::Net
