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
    return "Unknown";
}

namespace {

void WriteId(NetworkWriter& w, uint64_t id) {
    w.WriteUInt32(static_cast<uint32_t>(id));
    w.WriteUInt32(static_cast<uint32_t>(id >> 32));
}

uint64_t ReadId(NetworkReader& r) {
    uint64_t lo = r.ReadUInt32();
    uint64_t hi = r.ReadUInt32();
    return lo | (hi << 32);
}

void WriteError(NetworkWriter& w, const RelayError& e) {
    w.WriteByte(static_cast<uint8_t>(e.code));
    std::string reason = e.reason.substr(0, 512);
    if (!w.WriteString(reason)) w.WriteString("");
}

RelayError ReadError(NetworkReader& r) {
    RelayError e;
    uint8_t code = r.ReadByte();
    if (code > static_cast<uint8_t>(RelayErrorCode::Closed)) r.Fail("unknown error code");
    e.code = static_cast<RelayErrorCode>(code);
    e.reason = r.ReadString();
    return e;
}

std::vector<uint8_t> Finish(const NetworkWriter& w) {
    return w.Ok() ? w.Data() : std::vector<uint8_t>{};
}

std::vector<uint8_t> WithPacket(RelayFrame kind, uint32_t node, std::span<const uint8_t> packet) {
    std::vector<uint8_t> out;
    out.reserve(RelayProtocol::FrameHeaderBytes + packet.size());
    out.push_back(static_cast<uint8_t>(kind));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(node >> (8 * i)));
    out.insert(out.end(), packet.begin(), packet.end());
    return out;
}

}  // namespace

std::vector<uint8_t> RelayProtocol::WriteRequest(const RelayRequest& q) {
    NetworkWriter w;
    w.WriteByte(static_cast<uint8_t>(q.kind));
    if (q.kind == RelayFrame::Heartbeat) return Finish(w);
    w.WriteUInt32(q.requestId);
    switch (q.kind) {
        case RelayFrame::List:
            w.WriteInt(q.list.page);
            w.WriteInt(q.list.pageSize);
            w.WriteString(q.list.nameFilter);
            w.WriteBool(q.list.leaveOutPrivate);
            w.WriteInt(q.list.ratingTarget);
            w.WriteInt(q.list.domain);
            break;
        case RelayFrame::Create:
            w.WriteString(q.create.name);
            w.WriteInt(q.create.size);
            w.WriteBool(q.create.listed);
            w.WriteString(q.create.password);
            w.WriteInt(q.create.rating);
            w.WriteInt(q.create.domain);
            break;
        case RelayFrame::Join:
            WriteId(w, q.join.networkId);
            w.WriteString(q.join.password);
            w.WriteInt(q.join.rating);
            w.WriteInt(q.join.domain);
            break;
        case RelayFrame::Drop:
            WriteId(w, q.networkId);
            w.WriteUInt32(q.nodeId);
            w.WriteInt(q.domain);
            break;
        case RelayFrame::Destroy:
            WriteId(w, q.networkId);
            w.WriteInt(q.domain);
            break;
        case RelayFrame::SetListed:
            WriteId(w, q.networkId);
            w.WriteBool(q.listed);
            w.WriteInt(q.domain);
            break;
        default:
            w.Fail("not a request");
    }
    return Finish(w);
}

std::vector<uint8_t> RelayProtocol::WriteSend(uint32_t toNode, std::span<const uint8_t> packet) {
    return WithPacket(RelayFrame::Send, toNode, packet);
}

std::vector<uint8_t> RelayProtocol::WriteData(uint32_t fromNode, std::span<const uint8_t> packet) {
    return WithPacket(RelayFrame::Data, fromNode, packet);
}

std::vector<uint8_t> RelayProtocol::WriteReply(const RelayReply& reply) {
    NetworkWriter w;
    w.WriteByte(static_cast<uint8_t>(RelayFrame::Reply));
    w.WriteByte(static_cast<uint8_t>(reply.request));
    w.WriteUInt32(reply.requestId);
    WriteError(w, reply.error);
    if (reply.error.Ok()) {
        if (reply.request == RelayFrame::List) {
            w.WriteUInt16(static_cast<uint16_t>(reply.matches.size()));
            for (const auto& m : reply.matches) {
                WriteId(w, m.networkId);
                w.WriteString(m.name);
                w.WriteInt(m.currentSize);
                w.WriteInt(m.maxSize);
                w.WriteInt(m.averageRating);
            }
        } else if (reply.request == RelayFrame::Create || reply.request == RelayFrame::Join) {
            WriteId(w, reply.match.networkId);
            w.WriteUInt32(reply.match.nodeId);
            w.WriteUInt32(reply.match.hostNodeId);
            w.WriteInt(reply.match.domain);
        }
    }
    return Finish(w);
}

std::vector<uint8_t> RelayProtocol::WritePeer(RelayFrame kind, uint64_t networkId,
                                              uint32_t nodeId) {
    NetworkWriter w;
    w.WriteByte(static_cast<uint8_t>(kind));
    WriteId(w, networkId);
    w.WriteUInt32(nodeId);
    return Finish(w);
}

std::vector<uint8_t> RelayProtocol::WriteClosed(uint64_t networkId, const RelayError& why) {
    NetworkWriter w;
    w.WriteByte(static_cast<uint8_t>(RelayFrame::MatchClosed));
    WriteId(w, networkId);
    WriteError(w, why);
    return Finish(w);
}

std::vector<uint8_t> RelayProtocol::WriteRefused(const RelayError& why) {
    NetworkWriter w;
    w.WriteByte(static_cast<uint8_t>(RelayFrame::Refused));
    WriteError(w, why);
    return Finish(w);
}

bool RelayProtocol::ReadRequest(std::span<const uint8_t> frame, RelayRequest& q,
                                RelayError& error) {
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
        q.nodeId = static_cast<uint32_t>(frame[1]) | static_cast<uint32_t>(frame[2]) << 8 |
                   static_cast<uint32_t>(frame[3]) << 16 | static_cast<uint32_t>(frame[4]) << 24;
        q.payload = frame.subspan(FrameHeaderBytes);
        if (q.payload.empty()) return fail(RelayErrorCode::BadRequest, "empty packet");
        return true;
    }
    if (frame.size() > MaxControlBytes) return fail(RelayErrorCode::TooLarge, "request too large");
    NetworkReader r(frame.subspan(1));
    if (q.kind == RelayFrame::Heartbeat) {
        if (!r.ExpectEnd()) return fail(RelayErrorCode::BadRequest, "heartbeat with a body");
        return true;
    }
    q.requestId = r.ReadUInt32();
    if (!r.Ok()) return fail(RelayErrorCode::BadRequest, "no request id");
    switch (q.kind) {
        case RelayFrame::List:
            q.list.page = r.ReadInt();
            q.list.pageSize = r.ReadInt();
            q.list.nameFilter = r.ReadString();
            q.list.leaveOutPrivate = r.ReadBool();
            q.list.ratingTarget = r.ReadInt();
            q.list.domain = q.domain = r.ReadInt();
            break;
        case RelayFrame::Create:
            q.create.name = r.ReadString();
            q.create.size = r.ReadInt();
            q.create.listed = r.ReadBool();
            q.create.password = r.ReadString();
            q.create.rating = r.ReadInt();
            q.create.domain = q.domain = r.ReadInt();
            break;
        case RelayFrame::Join:
            q.join.networkId = q.networkId = ReadId(r);
            q.join.password = r.ReadString();
            q.join.rating = r.ReadInt();
            q.join.domain = q.domain = r.ReadInt();
            break;
        case RelayFrame::Drop:
            q.networkId = ReadId(r);
            q.nodeId = r.ReadUInt32();
            q.domain = r.ReadInt();
            break;
        case RelayFrame::Destroy:
            q.networkId = ReadId(r);
            q.domain = r.ReadInt();
            break;
        case RelayFrame::SetListed:
            q.networkId = ReadId(r);
            q.listed = r.ReadBool();
            q.domain = r.ReadInt();
            break;
        default:
            return fail(RelayErrorCode::BadRequest, "unknown request");
    }
    if (!r.ExpectEnd()) return fail(RelayErrorCode::BadRequest, "malformed request: " + r.Error());
    return true;
}

bool RelayProtocol::ReadMessage(std::span<const uint8_t> frame, RelayMessage& m) {
    m = RelayMessage{};
    if (frame.empty()) return false;
    m.kind = static_cast<RelayFrame>(frame[0]);
    if (m.kind == RelayFrame::Data) {
        if (frame.size() <= FrameHeaderBytes || frame.size() > MaxFrameBytes) return false;
        m.nodeId = static_cast<uint32_t>(frame[1]) | static_cast<uint32_t>(frame[2]) << 8 |
                   static_cast<uint32_t>(frame[3]) << 16 | static_cast<uint32_t>(frame[4]) << 24;
        m.payload = frame.subspan(FrameHeaderBytes);
        return true;
    }
    NetworkReader r(frame.subspan(1));
    switch (m.kind) {
        case RelayFrame::Reply: {
            RelayReply& p = m.reply;
            p.request = static_cast<RelayFrame>(r.ReadByte());
            p.requestId = r.ReadUInt32();
            p.error = ReadError(r);
            if (r.Ok() && p.error.Ok()) {
                if (p.request == RelayFrame::List) {
                    uint16_t n = r.ReadUInt16();
                    if (n > MaxPageSize) r.Fail("too many matches");
                    for (uint16_t i = 0; i < n && r.Ok(); ++i) {
                        RelayMatchInfo info;
                        info.networkId = ReadId(r);
                        info.name = r.ReadString();
                        info.currentSize = r.ReadInt();
                        info.maxSize = r.ReadInt();
                        info.averageRating = r.ReadInt();
                        p.matches.push_back(std::move(info));
                    }
                } else if (p.request == RelayFrame::Create || p.request == RelayFrame::Join) {
                    p.match.networkId = ReadId(r);
                    p.match.nodeId = r.ReadUInt32();
                    p.match.hostNodeId = r.ReadUInt32();
                    p.match.domain = r.ReadInt();
                    p.match.isHost = p.match.nodeId == p.match.hostNodeId;
                }
            }
            break;
        }
        case RelayFrame::PeerJoined:
        case RelayFrame::PeerLeft:
            m.networkId = ReadId(r);
            m.nodeId = r.ReadUInt32();
            break;
        case RelayFrame::MatchClosed:
            m.networkId = ReadId(r);
            m.error = ReadError(r);
            break;
        case RelayFrame::Refused:
            m.error = ReadError(r);
            break;
        default:
            return false;
    }
    return r.ExpectEnd();
}

}  // namespace Services
