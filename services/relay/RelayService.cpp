/*
 * Keeps devices and their matches in memory and answers the frames a carrier hands in. Receive
 * parses a frame and Handle routes it: a heartbeat ends there, a packet goes through Relay to the
 * other member, and the remaining requests come back as a reply under their own id. Membership is
 * recorded twice, in the match's member list and in the device's match and node fields, so Create,
 * Join, RemoveMember and CloseMatch change both sides together. SetCarrier has to come before
 * frames can go out, and Tick has to be called regularly for silent devices and unjoined matches
 * to be cleared away.
 */
#include "services/relay/RelayService.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

namespace Services {

namespace {

RelayError Err(RelayErrorCode code, std::string why) {
    return RelayError{code, std::move(why)};
}

// Moves the caller's state on by an odd constant and scrambles the sum with steps that can each be
// undone, so an output comes back only after 2^64 calls. Create drops the lowest bit of it and
// therefore still checks for a clash.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// Summed in 64 bits so that large int ratings cannot overflow. The member count is cast to signed
// because an unsigned divisor would turn a negative sum into a huge positive one. The division
// truncates toward zero: ratings 1000 and 1001 average 1000.
int RelayService::Match::AverageRating() const {
    if (members.empty()) return 0;
    long long sum = 0;
    for (const auto& m : members) sum += m.rating;
    return static_cast<int>(sum / static_cast<long long>(members.size()));
}

RelayService::RelayService(RelayServiceSettings settings) : settings_(std::move(settings)) {
    // Filling in a clock here lets Now call it without a check.
    if (!settings_.clock) {
        settings_.clock = [] {
            return std::chrono::duration<double>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
    // Network ids are not a counter, so the ids of private matches are not
    // there for the guessing.
    std::random_device seed;
    // Each draw gives 32 bits, so two of them fill the 64-bit state.
    idState_ = (static_cast<uint64_t>(seed()) << 32) ^ seed();
}

// Until this is called Send drops its frames without a word, and Tick removes silent devices
// without closing their links.
void RelayService::SetCarrier(Sender sender, Closer closer) {
    sender_ = std::move(sender);
    closer_ = std::move(closer);
}

double RelayService::Now() const {
    return settings_.clock();
}

void RelayService::Log(const std::string& line) const {
    if (settings_.log) settings_.log("relay: " + line);
}

// The devices_ check means a frame for a device already removed is dropped, not handed to the
// carrier under a stale id.
void RelayService::Send(DeviceId device, std::vector<uint8_t> frame) {
    if (sender_ && !frame.empty() && devices_.count(device)) sender_(device, std::move(frame));
}

RelayService::DeviceId RelayService::AddDevice() {
    // 0 can mean "full" because the device counter starts at 1. Ids count upward, so a removed
    // device's id is not handed to the next one.
    if (devices_.size() >= settings_.maxDevices) return 0;
    DeviceId id = nextDevice_++;
    // Being added counts as being heard, which gives a new device the whole silence timeout to
    // send its first frame. Match 0 and node 0 stand for holding no match.
    devices_[id] = Device{Now(), 0, 0};
    return id;
}

void RelayService::RemoveDevice(DeviceId device) {
    auto it = devices_.find(device);
    if (it == devices_.end()) return;
    // A device without a match has 0 here, and Create never uses 0 as a network id, so the lookup
    // simply finds nothing.
    if (auto m = matches_.find(it->second.match); m != matches_.end())
        RemoveMember(m->second, it->second.node, {});
    // Erased last, because RemoveMember still looks the device up to clear its match and node.
    devices_.erase(device);
}

void RelayService::Receive(DeviceId device, std::span<const uint8_t> frame) {
    auto it = devices_.find(device);
    if (it == devices_.end()) return;
    // Set before the frame is parsed, so even a malformed frame shows that the device is alive.
    it->second.lastHeard = Now();
    RelayRequest request;
    RelayError error;
    if (!RelayProtocol::ReadRequest(frame, request, error)) {
        Log("device " + std::to_string(device) + " refused: " + error.reason);
        // A reply needs an id and a kind the device waits on, which are the values List (1) to
        // SetListed (6). A bad packet, or a frame that broke off before its id was read, gets a
        // Refused frame instead, which names no request.
        if (request.requestId != 0 && request.kind >= RelayFrame::List &&
            request.kind <= RelayFrame::SetListed) {
            RelayReply reply;
            reply.request = request.kind;
            reply.requestId = request.requestId;
            reply.error = error;
            Send(device, RelayProtocol::WriteReply(reply));
        } else {
            Send(device, RelayProtocol::WriteRefused(error));
        }
        return;
    }
    Handle(device, request);
}

// The request handlers fill in only a result or an error; the kind and the request id are stamped
// on here, once for all of them. Heartbeats and packets return early and get no reply.
void RelayService::Handle(DeviceId device, const RelayRequest& q) {
    RelayReply reply;
    switch (q.kind) {
        case RelayFrame::Heartbeat:
            return;
        case RelayFrame::Send:
            Relay(device, q);
            return;
        case RelayFrame::List:
            reply = List(q);
            break;
        case RelayFrame::Create:
            reply = Create(device, q);
            break;
        case RelayFrame::Join:
            reply = Join(device, q);
            break;
        case RelayFrame::Drop:
            reply = Drop(device, q);
            break;
        case RelayFrame::Destroy:
            reply = Destroy(device, q);
            break;
        case RelayFrame::SetListed:
            reply = SetListed(device, q);
            break;
        // Kinds that only the service sends end here unanswered.
        default:
            return;
    }
    reply.request = q.kind;
    reply.requestId = q.requestId;
    Send(device, RelayProtocol::WriteReply(reply));
}

// Collects the matches that pass the filters, sorts them, then copies out one page. A full match
// is listed too; its current and maximum size show that it is full.
RelayReply RelayService::List(const RelayRequest& q) const {
    RelayReply reply;
    const RelayListRequest& l = q.list;
    // These limits also keep the index arithmetic below small: page 100000 of 100 entries starts
    // at 10,000,000.
    if (l.page < 0 || l.page > 100000 || l.pageSize < 1 ||
        l.pageSize > static_cast<int>(RelayProtocol::MaxPageSize)) {
        reply.error = Err(RelayErrorCode::BadRequest, "page or page size out of range");
        return reply;
    }
    if (l.nameFilter.size() > RelayProtocol::MaxNameBytes) {
        reply.error = Err(RelayErrorCode::BadRequest, "name filter too long");
        return reply;
    }
    // Pointers into matches_ are good for the length of this call, since nothing here changes the
    // map.
    std::vector<const Match*> found;
    for (const auto& [id, m] : matches_) {
        if (!m.listed) continue;
        if (l.leaveOutPrivate && !m.password.empty()) continue;
        if (m.name.find(l.nameFilter) == std::string::npos) continue;
        found.push_back(&m);
    }
    // Nearest rating first; among equals the longest waiting.
    const long long target = l.ratingTarget;
    // With target 1000 and averages 990, 1010 and 1200 the distances are 10, 10 and 200, so the
    // older of the first two leads. Each match has its own order number, so ties are always
    // settled and the pages keep a steady order while the matches stay the same.
    std::sort(found.begin(), found.end(), [target](const Match* a, const Match* b) {
        long long da = std::llabs(a->AverageRating() - target);
        long long db = std::llabs(b->AverageRating() - target);
        return da != db ? da < db : a->order < b->order;
    });
    // Page 2 of size 10 covers indexes 20 to 29. A page past the end gives an empty list, not an
    // error.
    size_t first = static_cast<size_t>(l.page) * static_cast<size_t>(l.pageSize);
    for (size_t i = first; i < found.size() && i < first + static_cast<size_t>(l.pageSize); ++i) {
        const Match& m = *found[i];
        reply.matches.push_back({m.networkId, m.name, static_cast<int>(m.members.size()), m.maxSize,
                                 m.AverageRating()});
    }
    return reply;
}

RelayReply RelayService::Create(DeviceId device, const RelayRequest& q) {
    RelayReply reply;
    const RelayCreateRequest& c = q.create;
    // Indexing would insert a missing device, but Receive has already made sure that this one
    // exists. The same holds in the other handlers.
    Device& d = devices_[device];
    if (d.match != 0) {
        reply.error = Err(RelayErrorCode::AlreadyInMatch, "this device holds a match already");
    } else if (c.name.empty() || c.name.size() > RelayProtocol::MaxNameBytes) {
        reply.error = Err(RelayErrorCode::BadRequest, "a match name is 1 to 128 bytes");
    } else if (c.size != 2) {
        reply.error = Err(RelayErrorCode::BadRequest, "matches are for two devices");
    } else if (c.password.size() > RelayProtocol::MaxPasswordBytes) {
        reply.error = Err(RelayErrorCode::BadRequest, "password too long");
    } else if (matches_.size() >= settings_.maxMatches) {
        reply.error = Err(RelayErrorCode::ServiceFull, "too many matches");
    }
    if (!reply.error.Ok()) return reply;

    // Draws again on 0, which means "no match" in a Device, and on an id in use. The shift leaves
    // 63 bits, so an id also fits a signed 64-bit integer.
    uint64_t id = 0;
    while (id == 0 || matches_.count(id)) id = SplitMix(idState_) >> 1;
    Match& m = matches_[id];
    m.networkId = id;
    m.order = nextOrder_++;
    m.name = c.name;
    m.password = c.password;
    m.listed = c.listed;
    m.maxSize = c.size;
    m.domain = c.domain;
    m.createdAt = Now();
    // Nodes are numbered across the whole service, not per match, so a node id from one match does
    // not name a member of another.
    m.hostNode = nextNode_++;
    // The host has to be the first member: RemoveMember takes members.front() for the host's
    // device. Join only appends, which keeps this true.
    m.members.push_back({m.hostNode, device, c.rating});
    d.match = id;
    d.node = m.hostNode;
    reply.match = {id, m.hostNode, m.hostNode, m.domain, true};
    Log("match " + std::to_string(id) + " created by device " + std::to_string(device));
    return reply;
}

// The first failing check decides the answer, so a full match says MatchFull whether or not the
// password was right.
RelayReply RelayService::Join(DeviceId device, const RelayRequest& q) {
    RelayReply reply;
    Device& d = devices_[device];
    auto it = matches_.find(q.join.networkId);
    if (d.match != 0) {
        reply.error = Err(RelayErrorCode::AlreadyInMatch, "this device holds a match already");
    } else if (it == matches_.end()) {
        reply.error = Err(RelayErrorCode::UnknownMatch, "no such match");
    } else if (static_cast<int>(it->second.members.size()) >= it->second.maxSize) {
        reply.error = Err(RelayErrorCode::MatchFull, "the match is full");
    } else if (it->second.password != q.join.password) {
        reply.error = Err(RelayErrorCode::WrongPassword, "wrong password");
    }
    if (!reply.error.Ok()) return reply;

    Match& m = it->second;
    uint32_t node = nextNode_++;
    m.members.push_back({node, device, q.join.rating});
    // Stays true after the guest leaves, so a host who was joined once may wait for another device
    // without the match expiring.
    m.everJoined = true;
    d.match = m.networkId;
    d.node = node;
    reply.match = {m.networkId, node, m.hostNode, m.domain, false};
    // The members already there learn of the new node before the joiner gets its own reply, which
    // Handle sends after this returns. The joiner finds the host's node in that reply.
    for (const auto& member : m.members)
        if (member.node != node)
            Send(member.device,
                 RelayProtocol::WritePeer(RelayFrame::PeerJoined, m.networkId, node));
    return reply;
}

// The pointer is good only until the match is erased, so callers must not use it after
// RemoveMember or CloseMatch.
RelayService::Match* RelayService::HeldMatch(DeviceId device, uint64_t networkId,
                                             RelayReply& reply) {
    auto it = matches_.find(networkId);
    if (it == matches_.end()) {
        reply.error = Err(RelayErrorCode::UnknownMatch, "no such match");
        return nullptr;
    }
    if (devices_[device].match != networkId) {
        reply.error = Err(RelayErrorCode::NotInMatch, "this device does not hold that match");
        return nullptr;
    }
    return &it->second;
}

// With host node 5 and guest node 6, the guest may drop 6, the host may drop 6 or 5, and the guest
// dropping 5 gets NotHost. A host dropping itself ends the match, through RemoveMember.
RelayReply RelayService::Drop(DeviceId device, const RelayRequest& q) {
    RelayReply reply;
    Match* m = HeldMatch(device, q.networkId, reply);
    if (!m) return reply;
    const Device& d = devices_[device];
    auto member = std::find_if(m->members.begin(), m->members.end(),
                               [&](const Member& x) { return x.node == q.nodeId; });
    if (member == m->members.end()) {
        reply.error = Err(RelayErrorCode::UnknownNode, "no such node in the match");
    } else if (q.nodeId != d.node && d.node != m->hostNode) {
        reply.error = Err(RelayErrorCode::NotHost, "only the host drops another device");
    } else {
        // A device dropping itself has its answer; a dropped peer is told.
        RemoveMember(
            *m, q.nodeId,
            q.nodeId == d.node ? RelayError{} : Err(RelayErrorCode::Closed, "dropped by the host"));
    }
    return reply;
}

RelayReply RelayService::Destroy(DeviceId device, const RelayRequest& q) {
    RelayReply reply;
    Match* m = HeldMatch(device, q.networkId, reply);
    if (!m) return reply;
    if (devices_[device].node != m->hostNode) {
        reply.error = Err(RelayErrorCode::NotHost, "only the host destroys the match");
        return reply;
    }
    // The host is passed as the exception because its reply already tells it; a MatchClosed on top
    // would report the same end twice.
    CloseMatch(q.networkId, Err(RelayErrorCode::Closed, "destroyed by the host"), device);
    return reply;
}

RelayReply RelayService::SetListed(DeviceId device, const RelayRequest& q) {
    RelayReply reply;
    Match* m = HeldMatch(device, q.networkId, reply);
    if (!m) return reply;
    if (devices_[device].node != m->hostNode) {
        reply.error = Err(RelayErrorCode::NotHost, "only the host changes the listing");
        return reply;
    }
    // Only List reads this flag; members and joins by network id are not affected.
    m->listed = q.listed;
    return reply;
}

// A delivered packet gets no answer; only a refused one does. The receiver sees the sender's node
// as the service recorded it, not as the frame states it.
void RelayService::Relay(DeviceId device, const RelayRequest& q) {
    const Device& d = devices_[device];
    auto it = matches_.find(d.match);
    RelayError refusal;
    if (it == matches_.end()) {
        refusal = Err(RelayErrorCode::NotInMatch, "packet from a device without a match");
    } else if (q.payload.size() > RelayProtocol::MaxPacketBytes) {
        refusal = Err(RelayErrorCode::TooLarge, "packet too large");
    } else if (q.nodeId == d.node) {
        refusal = Err(RelayErrorCode::UnknownNode, "packet to its own node");
    } else {
        for (const auto& member : it->second.members) {
            if (member.node == q.nodeId) {
                Send(member.device, RelayProtocol::WriteData(d.node, q.payload));
                return;
            }
        }
        refusal = Err(RelayErrorCode::UnknownNode, "packet to a node not in the match");
    }
    Send(device, RelayProtocol::WriteRefused(refusal));
}

// An Ok toRemoved means the device left by itself or is gone, so it is not sent a notice. For a
// leaving host the first member's device, which is the host's, is left out of the closing notice
// for the same reason. After this call the match may be erased, so the reference must not be used
// again.
void RelayService::RemoveMember(Match& m, uint32_t node, const RelayError& toRemoved) {
    if (node == m.hostNode) {
        // Without its host a match has no server: it ends for everyone.
        CloseMatch(m.networkId, Err(RelayErrorCode::Closed, "the host left"),
                   m.members.front().device);
        return;
    }
    auto member = std::find_if(m.members.begin(), m.members.end(),
                               [&](const Member& x) { return x.node == node; });
    if (member == m.members.end()) return;
    // Copied out because the erase below invalidates the iterator.
    DeviceId removed = member->device;
    m.members.erase(member);
    if (auto d = devices_.find(removed); d != devices_.end()) {
        if (!toRemoved.Ok()) Send(removed, RelayProtocol::WriteClosed(m.networkId, toRemoved));
        d->second.match = 0;
        d->second.node = 0;
    }
    for (const auto& rest : m.members)
        Send(rest.device, RelayProtocol::WritePeer(RelayFrame::PeerLeft, m.networkId, node));
    if (m.members.empty()) matches_.erase(m.networkId);
}

// Tells the members, frees their devices to hold another match, then erases this one. Device ids
// start at 1, so the default exception of 0 leaves nobody out.
void RelayService::CloseMatch(uint64_t networkId, const RelayError& why, DeviceId except) {
    auto it = matches_.find(networkId);
    if (it == matches_.end()) return;
    for (const auto& member : it->second.members) {
        if (member.device != except)
            Send(member.device, RelayProtocol::WriteClosed(networkId, why));
        if (auto d = devices_.find(member.device); d != devices_.end()) {
            d->second.match = 0;
            d->second.node = 0;
        }
    }
    Log("match " + std::to_string(networkId) + " closed: " + why.reason);
    matches_.erase(it);
}

void RelayService::Tick() {
    const double now = Now();
    // Limits the sweeps to about 20 a second however often this is called. The very low starting
    // value of lastTick_ lets the first call through.
    if (now - lastTick_ < 0.05) return;
    lastTick_ = now;
    // Ids are gathered first because RemoveDevice erases from devices_, which would break a loop
    // still walking it. With a 30 second timeout, a device last heard at 100 is kept at 130 and
    // removed at the first sweep after that.
    std::vector<DeviceId> silent;
    for (const auto& [id, d] : devices_)
        if (now - d.lastHeard > settings_.silenceTimeout) silent.push_back(id);
    for (DeviceId id : silent) {
        Log("device " + std::to_string(id) + " timed out");
        // The device is removed before its link is closed, so a carrier that answers the closing
        // with its own RemoveDevice finds nothing left to do.
        RemoveDevice(id);
        if (closer_) closer_(id);
    }
    // Gathered after the silent devices are gone, so a match that ended with its host is not
    // closed a second time.
    std::vector<uint64_t> expired;
    for (const auto& [id, m] : matches_)
        if (!m.everJoined && now - m.createdAt > settings_.unjoinedMatchLifetime)
            expired.push_back(id);
    for (uint64_t id : expired)
        CloseMatch(id, Err(RelayErrorCode::Closed, "nobody joined the match in time"));
}

}  // namespace Services
