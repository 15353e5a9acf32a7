#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "engine/net/ArgCodec.h"
#include "engine/net/MessageType.h"

namespace Engine::Net {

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
    static size_t Begin(NetworkWriter& out, MessageType type) {
        size_t start = out.Size();
        WireWrite{out}(uint16_t{0}, static_cast<uint16_t>(type));
        return start;
    }
    static bool Finish(NetworkWriter& out, size_t start) {
        if (out.Failed()) return false;
        size_t end = out.Size();
        if (start + HeaderSize > end || end - start - HeaderSize > MaxPayload) [[unlikely]]
            return FinishFailed(out, start);
        out.PatchUInt16(start, static_cast<uint16_t>(end - start - HeaderSize));
        return out.Ok();
    }

    // A whole command or remote call.
    static bool WriteCall(NetworkWriter& out, MessageType kind, uint32_t messageId, uint32_t netId,
                          std::span<const uint8_t> args);
    // The same, encoding the arguments (typed as the handler's parameters P)
    // in place: one buffer, no copy of the argument bytes.
    template <class... P>
    static bool WriteCallArgs(NetworkWriter& out, MessageType kind, uint32_t messageId,
                              uint32_t netId, const std::decay_t<P>&... args) {
        size_t start = out.Size();
        if constexpr (((FixedRunBytes<std::decay_t<P>>() > 0) && ...)) {
            // Arguments that always take the same room: the whole message is
            // one run, one room check for the most it can take (the slack
            // given back) and its length known before it is written.
            constexpr size_t argBytes = (size_t{0} + ... + FixedRunBytes<std::decay_t<P>>());
            constexpr size_t most = HeaderSize + 2 * WireBytes::MaxPackedSize + argBytes;
            static_assert(most - HeaderSize <= MaxPayload);
            uint8_t* header = out.Grow(most);
            uint8_t* p = header + HeaderSize;
            p += WireBytes::PutPacked(p, messageId);
            p += WireBytes::PutPacked(p, netId);
            WirePut put(p);
            put(args...);
            p = put.End();
            WireBytes::PutU16(header, static_cast<uint16_t>(p - header - HeaderSize));
            WireBytes::PutU16(header + 2, static_cast<uint16_t>(kind));
            out.Truncate(start + static_cast<size_t>(p - header));
            return out.Ok();
        }
        {
            // Header and both ids in one run: one room check for the most
            // they can take, the slack given back.
            constexpr size_t most = HeaderSize + 2 * WireBytes::MaxPackedSize;
            uint8_t* header = out.Grow(most);
            uint8_t* p = header + HeaderSize;
            p += WireBytes::PutPacked(p, messageId);
            p += WireBytes::PutPacked(p, netId);
            WireBytes::PutU16(header + 2, static_cast<uint16_t>(kind));
            out.Truncate(start + static_cast<size_t>(p - header));
        }
        WireWrite{out}(args...);
        return Finish(out, start);
    }

    // Takes the next message off a packet. False at the end of the packet or
    // when the header is damaged (the packet reader is then failed and the
    // rest of the packet cannot be framed).
    static bool Read(NetworkReader& packet, uint16_t& type, std::span<const uint8_t>& payload) {
        if (packet.Failed() || packet.Remaining() == 0) return false;
        const uint8_t* header = packet.Take(HeaderSize, "message header");
        if (!header) return false;
        uint16_t length = WireBytes::GetU16(header);
        type = WireBytes::GetU16(header + 2);
        if (length > packet.Remaining()) [[unlikely]]
            return ReadFailed(packet, length);
        payload = packet.ReadBytes(length);
        return true;
    }
    // Splits a command or remote call payload into id, network id and argument bytes.
    static bool ReadCall(std::span<const uint8_t> payload, Call& call,
                         std::string* error = nullptr) {
        // Two packed integers, decoded in place (a damaged pair is re-read
        // out of line for its reason).
        const uint8_t* p = payload.data();
        const uint8_t* end = p + payload.size();
        uint32_t ids[2];
        for (uint32_t& id : ids) {
            size_t n = p < end ? WireBytes::PackedSizeFromLead(*p) : 0;
            if (n == 0 || n > static_cast<size_t>(end - p)) [[unlikely]]
                return ReadCallFailed(payload, error);
            id = WireBytes::GetPacked(p);
            p += n;
        }
        call.messageId = ids[0];
        call.netId = ids[1];
        call.args = std::span<const uint8_t>(p, static_cast<size_t>(end - p));
        return true;
    }

private:
    // The failure reports, out of line.
    static bool FinishFailed(NetworkWriter& out, size_t start);
    static bool ReadFailed(NetworkReader& packet, uint16_t length);
    static bool ReadCallFailed(std::span<const uint8_t> payload, std::string* error);
};

}  // namespace Engine::Net
