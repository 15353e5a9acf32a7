/*
 * Talks to a relay for one device: it sends match requests, pairs replies with callbacks, and
 * feeds the current match's packets to a transport. The public RelayClient methods build requests
 * and hand them to Core, which also serves as the transport's endpoint. Pump moves everything
 * forward: it expires requests, reads link events, updates the match and sends heartbeats.
 * Callbacks leave through the poster, while packets and peer changes wait in traffic_ until
 * PollTraffic takes them. Nothing here locks, so Core's calls belong on one thread.
 */
#include "services/relay/RelayClient.h"

#include <chrono>
#include <deque>
#include <map>

#include "engine/net/RelayEndpoint.h"
#include "engine/net/RelayTransport.h"
#include "services/relay/RelayClientSystem.h"
#include "services/relay/RelayProtocol.h"

namespace Services {

using Engine::Net::RelayNodeId;
using Engine::Net::RelayTraffic;

namespace {

// A request about one match: drop, destroy, set listed.
RelayRequest About(RelayFrame kind, uint64_t networkId, int domain, uint32_t nodeId = 0,
                   bool listed = false) {
    RelayRequest q;
    q.kind = kind;
    q.networkId = networkId;
    q.domain = domain;
    q.nodeId = nodeId;
    q.listed = listed;
    return q;
}

}  // namespace

// Must be owned by a shared_ptr, as Post relies on weak_from_this to notice that the core is gone.
class RelayClient::Core final : public Engine::Net::RelayEndpoint,
                                public std::enable_shared_from_this<RelayClient::Core> {
public:
    Core(std::unique_ptr<IRelayLink> link, Poster poster, RelayClientSettings settings)
        : link_(std::move(link)), poster_(std::move(poster)), settings_(std::move(settings)) {
        // The fallback clock counts seconds from a steady source, so changes to the system time do
        // not disturb deadlines.
        if (!settings_.clock) {
            settings_.clock = [] {
                return std::chrono::duration<double>(
                           std::chrono::steady_clock::now().time_since_epoch())
                    .count();
            };
        }
    }

    // ---- the client's calls ------------------------------------------------------
    bool Start() {
        // Open only begins the connection. connected_ turns true when Pump reads Opened, but
        // requests may be made before that and wait in the link.
        if (started_ || !link_ || !link_->Open()) return false;
        started_ = true;
        connected_ = false;
        lastSent_ = settings_.clock();
        return true;
    }

    // Pending requests are discarded without calling their callbacks, and the match goes without a
    // Closed event for the transport. Compare LinkLost, which reports both.
    void Stop() {
        if (!started_) return;
        link_->Close();
        started_ = false;
        connected_ = false;
        ++generation_;  // answers on their way are dropped
        pending_.clear();
        ForgetMatch(false);
    }

    // deadline is in seconds of settings_.clock. done may be empty for requests whose outcome
    // nobody waits for.
    struct Pending {
        RelayFrame kind;
        double deadline;
        std::function<void(const RelayReply&)> done;
    };

    // Refusals made here and replies from the relay both reach done through Answer, so the caller
    // handles failure in one place whichever step it came from.
    void Request(RelayRequest request, std::function<void(const RelayReply&)> done) {
        RelayReply refusal;
        refusal.request = request.kind;
        if (!started_) {
            refusal.error = {RelayErrorCode::NotConnected, "the match-maker client is stopped"};
            Answer(std::move(done), refusal);
            return;
        }
        request.requestId = nextRequest_++;
        std::vector<uint8_t> frame = RelayProtocol::WriteRequest(request);
        // An empty frame, meaning nothing was written, is refused in the same way as an oversized
        // one.
        if (frame.empty() || frame.size() > RelayProtocol::MaxControlBytes) {
            refusal.error = {RelayErrorCode::TooLarge, "request too large"};
            Answer(std::move(done), refusal);
            return;
        }
        if (!SendFrame(frame)) {
            refusal.error = {RelayErrorCode::NotConnected, "the link to the relay is down"};
            Answer(std::move(done), refusal);
            return;
        }
        // The deadline runs from the moment of sending, so time spent opening the link counts. If
        // the clock reads 100 and requestTimeout is 10, the request expires in the first Pump at
        // 110 or later.
        pending_[request.requestId] =
            Pending{request.kind, settings_.clock() + settings_.requestTimeout, std::move(done)};
    }

    // Delivers later on the main thread, unless the client stopped meanwhile.
    void Answer(std::function<void(const RelayReply&)> done, RelayReply reply) {
        if (!done) return;
        Post([done = std::move(done), reply = std::move(reply)] { done(reply); });
    }

    void Post(std::function<void()> fn) {
        // The posted function may run after the core is destroyed or stopped. The weak pointer
        // covers the first case; the generation covers the second, even if the client has been
        // started again since.
        std::weak_ptr<Core> weak = weak_from_this();
        uint64_t generation = generation_;
        poster_([weak, generation, fn = std::move(fn)] {
            auto self = weak.lock();
            if (self && self->generation_ == generation) fn();
        });
    }

    bool SendFrame(std::span<const uint8_t> frame) {
        if (!started_ || !link_->Send(frame)) return false;
        // Every accepted frame moves this on, so a device that is busy sending needs no
        // heartbeats.
        lastSent_ = settings_.clock();
        return true;
    }

    // ---- what arrives --------------------------------------------------------------
    void Pump() {
        if (!started_) return;
        // Time-outs first: an answer still on its way after its deadline is
        // late, whatever the link holds.
        const double now = settings_.clock();
        for (auto it = pending_.begin(); it != pending_.end();) {
            // A deadline equal to now has already expired. An entry is erased together with its
            // posted answer, so a late reply finds no entry and goes to the first branch of
            // OnReply.
            if (it->second.deadline > now) {
                ++it;
                continue;
            }
            RelayReply reply;
            reply.request = it->second.kind;
            reply.requestId = it->first;
            reply.error = {RelayErrorCode::NoAnswer, "the relay did not answer"};
            Answer(std::move(it->second.done), reply);
            it = pending_.erase(it);
        }
        RelayLinkEvent e;
        // The cap keeps a flood from holding the thread; what is left stays in the link for the
        // next Pump. started_ is tested before each Poll because handling an event can run outside
        // code, such as the log function.
        for (size_t n = 0; n < settings_.maxEventsPerPoll && started_ && link_->Poll(e); ++n) {
            switch (e.kind) {
                case RelayLinkEvent::Kind::Opened:
                    connected_ = true;
                    break;
                case RelayLinkEvent::Kind::Closed:
                    LinkLost(e.reason);
                    return;
                case RelayLinkEvent::Kind::Frame:
                    OnFrame(e.frame);
                    break;
            }
        }
        // Measured from the last frame of any kind. With an interval of 5 and a packet sent at 12,
        // the next heartbeat is due at 17.
        if (started_ && connected_ &&
            settings_.clock() - lastSent_ >= settings_.heartbeatInterval)
            SendHeartbeat();
    }

    // In the middle of long work on the main thread, whose clock stands still
    // meanwhile: what the link brought waits as in every frame, and the service
    // hears the device is there.
    void KeepAlive() {
        Pump();
        // Sent whatever heartbeatInterval says, since the clock it is measured by may not have
        // moved.
        if (started_ && connected_) SendHeartbeat();
    }

    // Skips Request, so it gets no id and no pending entry, and no answer is awaited.
    void SendHeartbeat() {
        RelayRequest beat;
        beat.kind = RelayFrame::Heartbeat;
        SendFrame(RelayProtocol::WriteRequest(beat));
    }

    void LinkLost(const std::string& why) {
        Log("link to the relay lost: " + why);
        // Cleared before the answers go out, so a request made in response to them is refused
        // rather than sent on the dead link.
        started_ = false;
        connected_ = false;
        // generation_ is left alone here, unlike in Stop, so the failures posted below do reach
        // their callbacks.
        auto waiting = std::move(pending_);
        pending_.clear();
        for (auto& [id, p] : waiting) {
            RelayReply reply;
            reply.request = p.kind;
            reply.requestId = id;
            reply.error = {RelayErrorCode::NotConnected, "the link to the relay was lost"};
            Answer(std::move(p.done), reply);
        }
        link_->Close();
        if (match_) {
            // Queues Closed behind the packets already received; the transport can still read
            // those first.
            ForgetMatch(true);
            MatchEnded({RelayErrorCode::NotConnected, "the link to the relay was lost: " + why});
        }
    }

    void OnFrame(const std::vector<uint8_t>& frame) {
        RelayMessage m;
        if (!RelayProtocol::ReadMessage(frame, m)) {
            Log("unreadable frame from the relay dropped");
            return;
        }
        switch (m.kind) {
            case RelayFrame::Reply:
                OnReply(m.reply);
                break;
            case RelayFrame::PeerJoined:
                // Notices about another match are ignored, such as one still on its way when this
                // device left.
                if (match_ && m.networkId == match_->networkId) {
                    peers_.push_back(m.nodeId);
                    Queue({RelayTraffic::Kind::PeerJoined, m.networkId, m.nodeId, {}});
                }
                break;
            case RelayFrame::PeerLeft:
                if (match_ && m.networkId == match_->networkId) {
                    std::erase(peers_, m.nodeId);
                    Queue({RelayTraffic::Kind::PeerLeft, m.networkId, m.nodeId, {}});
                }
                break;
            case RelayFrame::MatchClosed:
                if (match_ && m.networkId == match_->networkId) {
                    ForgetMatch(true);
                    MatchEnded(m.error);
                }
                break;
            case RelayFrame::Data:
                if (match_) {
                    // Peer events count towards the limit too. With maxQueuedPackets at 100 and
                    // 100 entries unread, the next data frame ends the match. Leave has queued a
                    // Closed by then, so a reader that comes back finds the backlog and then the
                    // end.
                    if (traffic_.size() >= settings_.maxQueuedPackets) {
                        // Nobody reads this match's traffic: leave it rather than grow.
                        Leave();
                        MatchEnded({RelayErrorCode::Closed, "relayed packets were not read"});
                        return;
                    }
                    // The payload is copied because the queue outlives the message it came in.
                    Queue({RelayTraffic::Kind::Data, match_->networkId, m.nodeId,
                           std::vector<uint8_t>(m.payload.begin(), m.payload.end())});
                }
                break;
            case RelayFrame::Refused:
                Log(std::string("the relay refused: ") + RelayErrorName(m.error.code) + ", " +
                    m.error.reason);
                break;
            default:
                break;
        }
    }

    void OnReply(const RelayReply& reply) {
        auto it = pending_.find(reply.requestId);
        if (it == pending_.end()) {
            // Timed out here, yet the service made this device a member: give
            // the place back rather than hold a match nobody here knows of.
            if (reply.error.Ok() &&
                (reply.request == RelayFrame::Create || reply.request == RelayFrame::Join)) {
                // No callback is needed: Answer drops a null one, and the reply to this Drop finds
                // its own pending entry.
                Request(About(RelayFrame::Drop, reply.match.networkId, reply.match.domain,
                              reply.match.nodeId),
                        nullptr);
            }
            return;
        }
        Pending p = std::move(it->second);
        pending_.erase(it);
        if (p.kind != reply.request) {
            Log("reply of the wrong kind dropped");
            return;
        }
        // The match is updated before the answer is posted, so the callback finds CurrentMatch
        // already in step with the reply.
        if (reply.error.Ok()) {
            switch (reply.request) {
                case RelayFrame::Create:
                case RelayFrame::Join:
                    match_ = reply.match;
                    peers_.clear();
                    // A joiner starts with the host as its only known peer and a host with none;
                    // PeerJoined adds the others.
                    if (!reply.match.isHost) peers_.push_back(reply.match.hostNodeId);
                    // Packets left from an earlier match must not reach the reader of the new one.
                    traffic_.clear();
                    break;
                case RelayFrame::Destroy:
                    if (match_ && match_->isHost) ForgetMatch(true);
                    break;
                default:
                    break;
            }
        }
        Answer(std::move(p.done), reply);
    }

    void Queue(RelayTraffic t) { traffic_.push_back(std::move(t)); }

    // With tellTransport, the queue is kept and ends in a Closed event; without it, the queue is
    // emptied. The event is built first because it needs the networkId that reset throws away.
    void ForgetMatch(bool tellTransport) {
        if (match_ && tellTransport) Queue({RelayTraffic::Kind::Closed, match_->networkId, 0, {}});
        match_.reset();
        peers_.clear();
        if (!tellTransport) traffic_.clear();
    }

    // Called after the match has been forgotten, for ends this device did not ask for: a lost
    // link, a close by the service, or unread packets. Leaving through Leave or DropConnection
    // does not come here.
    void MatchEnded(const RelayError& why) {
        Log(std::string("relay match ended: ") + why.reason);
        if (onClosed_) {
            // Copied, so replacing the callback before the posted function runs does not affect
            // this notice.
            auto fn = onClosed_;
            Post([fn, why] { fn(why); });
        }
    }

    void Log(const std::string& line) const {
        if (settings_.log) settings_.log("relay client: " + line);
    }

    // ---- the transport's view ----------------------------------------------------------
    uint64_t MatchId() const override { return match_ ? match_->networkId : 0; }
    bool IsMatchHost() const override { return match_ && match_->isHost; }
    // 0 stands for no match, as in MatchId.
    RelayNodeId HostNode() const override { return match_ ? match_->hostNodeId : 0; }
    std::vector<RelayNodeId> PeerNodes() const override { return peers_; }
    // One transport at a time: a second is refused until the first detaches, since both would take
    // packets from the same queue.
    bool Attach() override {
        if (attached_) return false;
        attached_ = true;
        return true;
    }
    void Detach() override { attached_ = false; }

    // True means only that the link accepted the frame, not that the node received it.
    bool SendToNode(RelayNodeId node, std::span<const uint8_t> packet) override {
        if (!match_ || packet.empty() || packet.size() > RelayProtocol::MaxPacketBytes)
            return false;
        return SendFrame(RelayProtocol::WriteSend(node, packet));
    }

    void DropPeer(RelayNodeId node) override {
        // Only the host may drop others, and never itself; its own way out is Leave.
        if (!match_ || !match_->isHost || node == match_->nodeId) return;
        // The peer is gone from the list at once, without waiting for the relay's reply.
        std::erase(peers_, node);
        Request(About(RelayFrame::Drop, match_->networkId, match_->domain, node), nullptr);
    }

    void Leave() override {
        if (!match_) return;
        // Sent before ForgetMatch, which clears the ids it needs. The reply is not awaited: this
        // side has left whatever it says.
        Request(About(RelayFrame::Drop, match_->networkId, match_->domain, match_->nodeId),
                nullptr);
        ForgetMatch(true);
    }

    // The reader calls this until it returns false. Say the queue is empty: the first call pumps
    // and brings in two packets, returning one; the second returns the other; the third finds the
    // queue empty with the flag set, clears it and returns false. The next pass may then pump
    // again.
    bool PollTraffic(RelayTraffic& out) override {
        // One pump per pass of the reader, so a flood cannot keep it here.
        if (traffic_.empty() && !pumpedThisPass_) {
            pumpedThisPass_ = true;
            Pump();
        }
        if (traffic_.empty()) {
            pumpedThisPass_ = false;
            return false;
        }
        out = std::move(traffic_.front());
        traffic_.pop_front();
        return true;
    }

    std::string Describe() const override {
        return link_ ? link_->Describe() : std::string("no link");
    }

    std::unique_ptr<IRelayLink> link_;
    Poster poster_;
    RelayClientSettings settings_;
    bool started_ = false;
    bool connected_ = false;
    bool attached_ = false;
    bool pumpedThisPass_ = false;
    // Raised by Stop; a function posted under an older value is dropped when its turn comes.
    uint64_t generation_ = 1;
    uint32_t nextRequest_ = 1;
    double lastSent_ = 0;
    std::map<uint32_t, Pending> pending_;
    std::optional<RelayCurrentMatch> match_;
    std::vector<RelayNodeId> peers_;
    // Peer changes, packets and closures share one queue so that the reader sees them in the order
    // they happened.
    std::deque<RelayTraffic> traffic_;
    DoneCallback onClosed_;
};

// Built this way, the client is not driven by a World: the owner has to call Poll regularly, or
// read through a transport, for anything to arrive.
RelayClient::RelayClient(std::unique_ptr<IRelayLink> link, Poster poster,
                         RelayClientSettings settings)
    : core_(std::make_shared<Core>(std::move(link), std::move(poster), std::move(settings))) {}

RelayClient::RelayClient(Engine::World& world, std::unique_ptr<IRelayLink> link,
                         RelayClientSettings settings) {
    // The clock and the poster keep this bare pointer, so they may be used only while the World
    // lives.
    Engine::World* w = &world;
    // A clock supplied by the caller takes precedence over the World's time.
    if (!settings.clock) settings.clock = [w] { return w->time.realtimeSinceStartup; };
    core_ = std::make_shared<Core>(
        std::move(link), [w](std::function<void()> fn) { w->dispatcher.Post(std::move(fn)); },
        std::move(settings));
    Core* core = core_.get();
    // The lambdas hold a bare pointer and so do not keep the core alive themselves; core_ is
    // passed beside them.
    world.GetSystem<RelayClientSystem>().Add(core_, [core] { core->Pump(); },
                                             [core] { core->KeepAlive(); });
}

RelayClient::~RelayClient() {
    // Stopped explicitly because a transport may still share the core, which would then outlive
    // the client.
    core_->Stop();
}

bool RelayClient::Start() {
    return core_->Start();
}

void RelayClient::Stop() {
    core_->Stop();
}

bool RelayClient::IsStarted() const {
    return core_->started_;
}

bool RelayClient::IsConnected() const {
    return core_->started_ && core_->connected_;
}

void RelayClient::ListMatches(const RelayListRequest& request, ListCallback done) {
    RelayRequest q;
    q.kind = RelayFrame::List;
    q.list = request;
    // On failure the callback gets the error with whatever matches the reply holds, which is none
    // for a refusal made on this side.
    core_->Request(q, [done = std::move(done)](const RelayReply& r) {
        if (done) done(r.error, r.matches);
    });
}

namespace {
// The wrapper is itself never empty, so the caller's callback has to be tested inside it.
std::function<void(const RelayReply&)> Done(RelayClient::DoneCallback done) {
    return [done = std::move(done)](const RelayReply& r) {
        if (done) done(r.error);
    };
}
std::function<void(const RelayReply&)> Joined(RelayClient::MatchCallback done) {
    return [done = std::move(done)](const RelayReply& r) {
        if (done) done(r.error, r.match);
    };
}
}  // namespace

void RelayClient::CreateMatch(const RelayCreateRequest& request, MatchCallback done) {
    RelayRequest q;
    q.kind = RelayFrame::Create;
    q.create = request;
    core_->Request(q, Joined(std::move(done)));
}

void RelayClient::JoinMatch(const RelayJoinRequest& request, MatchCallback done) {
    RelayRequest q;
    q.kind = RelayFrame::Join;
    q.join = request;
    core_->Request(q, Joined(std::move(done)));
}

void RelayClient::DropConnection(uint64_t networkId, uint32_t nodeId, int domain,
                                 DoneCallback done) {
    // Dropping its own node: the match is no longer this device's, whatever
    // the answer (a refusal means the service had dropped it already).
    Core* core = core_.get();
    bool own =
        core->match_ && core->match_->networkId == networkId && core->match_->nodeId == nodeId;
    core->Request(About(RelayFrame::Drop, networkId, domain, nodeId), Done(std::move(done)));
    // The transport is told through a Closed event; the onClosed_ callback is not run, as the
    // caller asked for this.
    if (own) core->ForgetMatch(true);
}

// The local match stays until the relay confirms; OnReply then forgets it if this device is the
// host. A refusal leaves it in place.
void RelayClient::DestroyMatch(uint64_t networkId, int domain, DoneCallback done) {
    core_->Request(About(RelayFrame::Destroy, networkId, domain), Done(std::move(done)));
}

void RelayClient::SetMatchListed(uint64_t networkId, bool listed, int domain, DoneCallback done) {
    // The 0 only fills the nodeId parameter, which comes before listed.
    core_->Request(About(RelayFrame::SetListed, networkId, domain, 0, listed),
                   Done(std::move(done)));
}

// Returns a copy, which does not follow later changes to the match.
std::optional<RelayCurrentMatch> RelayClient::CurrentMatch() const {
    return core_->match_;
}

void RelayClient::SetOnMatchClosed(DoneCallback onClosed) {
    core_->onClosed_ = std::move(onClosed);
}

std::unique_ptr<Engine::Net::Transport> RelayClient::CreateTransport() {
    // Transports made here all work on the same core, and Attach lets one of them in at a time.
    return std::make_unique<Engine::Net::RelayTransport>(core_);
}

void RelayClient::Poll() {
    core_->Pump();
}

}  // namespace Services
