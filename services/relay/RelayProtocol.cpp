/*
 * Turns relay requests, replies, notices and game packets into byte frames and back. The first
 * byte of a frame is its kind, which decides how the rest is read. Control frames pass field by
 * field through Out or In, which offer the same calls, so one body template serves both
 * directions. Packets skip that path: they get a fixed header with a node id, and the payload
 * follows untouched. Writers return an empty vector on failure, and the two readers return false.
 */
#include "services/relay/RelayProtocol.h"

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

namespace Services {

using Engine::Net::NetworkReader;
using Engine::Net::NetworkWriter;

const char* RelayErrorName(RelayErrorCode code) {
    switch (code) {
        case RelayErrorCode::None:
            return "None";
        case RelayErrorCode::BadRequest:
            return "BadRequest";
        case RelayErrorCode::TooLarge:
            return "TooLarge";
        case RelayErrorCode::UnknownMatch:
            return "UnknownMatch";
        case RelayErrorCode::MatchFull:
            return "MatchFull";
        case RelayErrorCode::WrongPassword:
            return "WrongPassword";
        case RelayErrorCode::NotInMatch:
            return "NotInMatch";
        case RelayErrorCode::NotHost:
            return "NotHost";
        case RelayErrorCode::UnknownNode:
            return "UnknownNode";
        case RelayErrorCode::AlreadyInMatch:
            return "AlreadyInMatch";
        case RelayErrorCode::ServiceFull:
            return "ServiceFull";
        case RelayErrorCode::NotConnected:
            return "NotConnected";
        case RelayErrorCode::NoAnswer:
            return "NoAnswer";
        case RelayErrorCode::Closed:
            return "Closed";
    }
    // Reached only by a value outside the named codes, such as a number cast to the enum.
    return "Unknown";
}

namespace {

// Each body is described once and run against a writer or a reader, so the
// two cannot drift apart.
struct Out {
    // The methods take non-const references just to match In, so the body templates compile
    // against either; nothing is changed through them here.
    NetworkWriter& w;
    void Byte(uint8_t& v) { w.WriteByte(v); }
    void Bool(bool& v) { w.WriteBool(v); }
    void U32(uint32_t& v) { w.WriteUInt32(v); }
    void Int(int& v) { w.WriteInt(v); }
    void Str(std::string& v) { w.WriteString(v); }
    void Id(uint64_t& v) {
        // Low half first, and In::Id must read in the same order. 0x0000000500000007 goes out as 7
        // and then 5, and comes back as 7 | (5 << 32).
        w.WriteUInt32(static_cast<uint32_t>(v));
        w.WriteUInt32(static_cast<uint32_t>(v >> 32));
    }
    void Error(RelayError& e) {
        w.WriteByte(static_cast<uint8_t>(e.code));
        // The reason is cut to 512 bytes; if the writer still turns it down, an empty string is
        // tried in its place.
        if (!w.WriteString(e.reason.substr(0, 512))) w.WriteString("");
    }
    void Count(std::vector<RelayMatchInfo>& v) { w.WriteUInt16(static_cast<uint16_t>(v.size())); }
};

struct In {
    NetworkReader& r;
    void Byte(uint8_t& v) { v = r.ReadByte(); }
    void Bool(bool& v) { v = r.ReadBool(); }
    void U32(uint32_t& v) { v = r.ReadUInt32(); }
    void Int(int& v) { v = r.ReadInt(); }
    void Str(std::string& v) { v = r.ReadString(); }
    void Id(uint64_t& v) {
        // Two separate statements fix the order of the reads, and the 64-bit type keeps the shift
        // by 32 from being undefined.
        uint64_t lo = r.ReadUInt32();
        uint64_t hi = r.ReadUInt32();
        v = lo | (hi << 32);
    }
    void Error(RelayError& e) {
        uint8_t code = r.ReadByte();
        // Closed is the upper bound, so a code added after it would be refused here until this
        // check is moved.
        if (code > static_cast<uint8_t>(RelayErrorCode::Closed)) r.Fail("unknown error code");
        e.code = static_cast<RelayErrorCode>(code);
        e.reason = r.ReadString();
    }
    void Count(std::vector<RelayMatchInfo>& v) {
        uint16_t n = r.ReadUInt16();
        if (n > RelayProtocol::MaxPageSize) r.Fail("too many matches");
        // The size comes from the other side, so it is used only if the reader is still good. A
        // count over MaxPageSize leaves the list empty, and the loop in ReplyBody then reads
        // nothing.
        v.resize(r.Ok() ? n : 0);
    }
};

// The order of the calls is the wire order, so moving or adding a field changes the format for
// both ends. Kinds with no request body, Send and Heartbeat among them, return false; both callers
// deal with Heartbeat before coming here.
template <class S>
bool RequestBody(S& s, RelayRequest& q) {
    switch (q.kind) {
        case RelayFrame::List:
            s.Int(q.list.page);
            s.Int(q.list.pageSize);
            s.Str(q.list.nameFilter);
            s.Bool(q.list.leaveOutPrivate);
            s.Int(q.list.ratingTarget);
            s.Int(q.list.domain);
            return true;
        case RelayFrame::Create:
            s.Str(q.create.name);
            s.Int(q.create.size);
            s.Bool(q.create.listed);
            s.Str(q.create.password);
            s.Int(q.create.rating);
            s.Int(q.create.domain);
            return true;
        case RelayFrame::Join:
            s.Id(q.join.networkId);
            s.Str(q.join.password);
            s.Int(q.join.rating);
            s.Int(q.join.domain);
            return true;
        case RelayFrame::Drop:
            s.Id(q.networkId);
            s.U32(q.nodeId);
            s.Int(q.domain);
            return true;
        case RelayFrame::Destroy:
            s.Id(q.networkId);
            s.Int(q.domain);
            return true;
        case RelayFrame::SetListed:
            s.Id(q.networkId);
            s.Bool(q.listed);
            s.Int(q.domain);
            return true;
        default:
            return false;
    }
}

// The error goes first because it decides whether anything follows: a failed reply ends there. A
// successful reply to another kind, such as Drop, carries no more than the error field. When
// reading, p.request must be set already.
template <class S>
void ReplyBody(S& s, RelayReply& p) {
    s.Error(p.error);
    if (!p.error.Ok()) return;
    if (p.request == RelayFrame::List) {
        s.Count(p.matches);
        for (auto& m : p.matches) {
            s.Id(m.networkId);
            s.Str(m.name);
            s.Int(m.currentSize);
            s.Int(m.maxSize);
            s.Int(m.averageRating);
        }
    } else if (p.request == RelayFrame::Create || p.request == RelayFrame::Join) {
        s.Id(p.match.networkId);
        s.U32(p.match.nodeId);
        s.U32(p.match.hostNodeId);
        s.Int(p.match.domain);
    }
}

std::vector<uint8_t> Finish(const NetworkWriter& w) {
    // A good frame holds at least its kind byte, so an empty result can only mean that writing
    // failed.
    return w.Ok() ? std::vector<uint8_t>(w.Data()) : std::vector<uint8_t>{};
}

NetworkWriter Start(RelayFrame kind) {
    NetworkWriter w;
    w.WriteByte(static_cast<uint8_t>(kind));
    return w;
}

std::vector<uint8_t> WithPacket(RelayFrame kind, uint32_t node, std::span<const uint8_t> packet) {
    std::vector<uint8_t> out;
    out.reserve(RelayProtocol::FrameHeaderBytes + packet.size());
    out.push_back(static_cast<uint8_t>(kind));
    // Lowest byte first whatever the machine's byte order: node 0x01020304 is stored as 04 03 02
    // 01, which PacketNode puts together again.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(node >> (8 * i)));
    out.insert(out.end(), packet.begin(), packet.end());
    return out;
}

// Reads bytes 1 to 4 without a bounds check, so callers must test the length first.
uint32_t PacketNode(std::span<const uint8_t> frame) {
    return static_cast<uint32_t>(frame[1]) | static_cast<uint32_t>(frame[2]) << 8 |
           static_cast<uint32_t>(frame[3]) << 16 | static_cast<uint32_t>(frame[4]) << 24;
}

}  // namespace

std::vector<uint8_t> RelayProtocol::WriteRequest(const RelayRequest& request) {
    NetworkWriter w = Start(request.kind);
    if (request.kind == RelayFrame::Heartbeat) return Finish(w);
    // A copy, because the shared body template needs fields it could also write to.
    RelayRequest q = request;
    Out out{w};
    out.U32(q.requestId);
    if (!RequestBody(out, q)) w.Fail("not a request");
    return Finish(w);
}

std::vector<uint8_t> RelayProtocol::WriteSend(uint32_t toNode, std::span<const uint8_t> packet) {
    return WithPacket(RelayFrame::Send, toNode, packet);
}

std::vector<uint8_t> RelayProtocol::WriteData(uint32_t fromNode, std::span<const uint8_t> packet) {
    return WithPacket(RelayFrame::Data, fromNode, packet);
}

std::vector<uint8_t> RelayProtocol::WriteReply(const RelayReply& reply) {
    NetworkWriter w = Start(RelayFrame::Reply);
    RelayReply p = reply;
    Out out{w};
    uint8_t kind = static_cast<uint8_t>(p.request);
    // The kind of the answered request precedes the body, since the reader needs it to know which
    // fields to expect.
    out.Byte(kind);
    out.U32(p.requestId);
    ReplyBody(out, p);
    return Finish(w);
}

std::vector<uint8_t> RelayProtocol::WritePeer(RelayFrame kind, uint64_t networkId,
                                              uint32_t nodeId) {
    NetworkWriter w = Start(kind);
    Out out{w};
    out.Id(networkId);
    out.U32(nodeId);
    return Finish(w);
}

std::vector<uint8_t> RelayProtocol::WriteClosed(uint64_t networkId, const RelayError& why) {
    NetworkWriter w = Start(RelayFrame::MatchClosed);
    Out out{w};
    RelayError e = why;
    out.Id(networkId);
    out.Error(e);
    return Finish(w);
}

std::vector<uint8_t> RelayProtocol::WriteRefused(const RelayError& why) {
    NetworkWriter w = Start(RelayFrame::Refused);
    Out out{w};
    RelayError e = why;
    out.Error(e);
    return Finish(w);
}

bool RelayProtocol::ReadRequest(std::span<const uint8_t> frame, RelayRequest& q,
                                RelayError& error) {
    // Clears what an earlier frame left. On failure the kind, and the request id if it was
    // reached, stay in q, so the caller can still tell which request to answer.
    q = RelayRequest{};
    auto fail = [&](RelayErrorCode code, std::string why) {
        error = RelayError{code, std::move(why)};
        return false;
    };
    if (frame.empty()) return fail(RelayErrorCode::BadRequest, "empty frame");
    if (frame.size() > MaxFrameBytes) return fail(RelayErrorCode::TooLarge, "frame too large");
    q.kind = static_cast<RelayFrame>(frame[0]);
    if (q.kind == RelayFrame::Send) {
        if (frame.size() < FrameHeaderBytes) return fail(RelayErrorCode::BadRequest, "short send");
        q.nodeId = PacketNode(frame);
        // A view into the frame, not a copy; it is valid only while the caller keeps the frame's
        // bytes.
        q.payload = frame.subspan(FrameHeaderBytes);
        if (q.payload.empty()) return fail(RelayErrorCode::BadRequest, "empty packet");
        return true;
    }
    // Tested after Send has returned, so packets may fill MaxFrameBytes while other requests keep
    // to this limit.
    if (frame.size() > MaxControlBytes) {
        // Name the request when its id made it, so the caller hears which one failed.
        if (frame.size() >= 5) q.requestId = PacketNode(frame);
        return fail(RelayErrorCode::TooLarge, "request too large");
    }
    NetworkReader r(frame.subspan(1));
    if (q.kind == RelayFrame::Heartbeat) {
        if (!r.ExpectEnd()) return fail(RelayErrorCode::BadRequest, "heartbeat with a body");
        return true;
    }
    In in{r};
    in.U32(q.requestId);
    if (!r.Ok()) return fail(RelayErrorCode::BadRequest, "no request id");
    if (!RequestBody(in, q)) return fail(RelayErrorCode::BadRequest, "unknown request");
    // Read failures inside the body are not checked one by one; they surface here, as do bytes
    // left over after the last field.
    if (!r.ExpectEnd()) return fail(RelayErrorCode::BadRequest, "malformed request: " + r.Error());
    return true;
}

// When this returns false, m may be partly filled and should not be used.
bool RelayProtocol::ReadMessage(std::span<const uint8_t> frame, RelayMessage& m) {
    m = RelayMessage{};
    if (frame.empty()) return false;
    m.kind = static_cast<RelayFrame>(frame[0]);
    if (m.kind == RelayFrame::Data) {
        // A frame of just the header is refused too, so a Data message always has a payload of at
        // least one byte.
        if (frame.size() <= FrameHeaderBytes || frame.size() > MaxFrameBytes) return false;
        m.nodeId = PacketNode(frame);
        m.payload = frame.subspan(FrameHeaderBytes);
        return true;
    }
    NetworkReader r(frame.subspan(1));
    In in{r};
    switch (m.kind) {
        case RelayFrame::Reply: {
            uint8_t kind = 0;
            in.Byte(kind);
            m.reply.request = static_cast<RelayFrame>(kind);
            in.U32(m.reply.requestId);
            ReplyBody(in, m.reply);
            // Not sent on the wire but worked out from the two node ids; equal ids of 0 do not
            // make a host.
            m.reply.match.isHost =
                m.reply.match.nodeId != 0 && m.reply.match.nodeId == m.reply.match.hostNodeId;
            break;
        }
        case RelayFrame::PeerJoined:
        case RelayFrame::PeerLeft:
            in.Id(m.networkId);
            in.U32(m.nodeId);
            break;
        case RelayFrame::MatchClosed:
            in.Id(m.networkId);
            in.Error(m.error);
            break;
        case RelayFrame::Refused:
            in.Error(m.error);
            break;
        default:
            return false;
    }
    return r.ExpectEnd();
}

}  // namespace Services
