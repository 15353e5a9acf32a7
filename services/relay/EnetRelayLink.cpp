/*
 * Carries relay frames over one ENet connection. Open starts connecting, Send queues frames until
 * Poll sees the connection come up, and Poll turns transport events into link events. transport_
 * exists only between a successful Open and Close, and the other calls test it first.
 */
#include "services/relay/EnetRelayLink.h"

#include "engine/net/EnetTransport.h"
#include "services/relay/RelayProtocol.h"

namespace Services {

using Engine::Net::EnetTransport;
using Engine::Net::TransportEvent;

EnetRelayLink::EnetRelayLink(EnetRelayLinkSettings settings) : settings_(std::move(settings)) {}

EnetRelayLink::~EnetRelayLink() {
    Close();
}

bool EnetRelayLink::Open() {
    if (transport_) return false;
    EnetTransport::Settings s;
    s.address = settings_.address;
    s.port = settings_.port;
    s.maxConnections = 1;
    s.timeoutMs = settings_.timeoutMs;
    s.maxPacketBytes = RelayProtocol::MaxFrameBytes;
    transport_ = std::make_unique<EnetTransport>(s);
    if (!transport_->Connect()) {
        transport_.reset();
        return false;
    }
    return true;
}

bool EnetRelayLink::Send(std::span<const uint8_t> frame) {
    if (!transport_) return false;
    if (!opened_) {
        // With 256 frames waiting, the next is refused and the caller sees false.
        if (waiting_.size() >= MaxWaitingFrames) return false;
        waiting_.emplace_back(frame.begin(), frame.end());
        return true;
    }
    return transport_->Send(server_, frame);
}

bool EnetRelayLink::Poll(RelayLinkEvent& event) {
    if (!transport_) return false;
    TransportEvent e;
    while (transport_->Poll(e)) {
        switch (e.kind) {
            case TransportEvent::Kind::Connected:
                opened_ = true;
                server_ = e.connection;
                // Flushed before Opened is reported, so frames sent in response to that event
                // follow the earlier ones.
                while (!waiting_.empty()) {
                    transport_->Send(server_, waiting_.front());
                    waiting_.pop_front();
                }
                event = {RelayLinkEvent::Kind::Opened, {}, {}};
                return true;
            case TransportEvent::Kind::Disconnected:
                // The reason is chosen before Close resets opened_, which tells a lost link from
                // one that never came up.
                event = {RelayLinkEvent::Kind::Closed,
                         {},
                         opened_ ? "the relay closed the link" : "the relay is not reachable"};
                Close();
                return true;
            case TransportEvent::Kind::Data:
                event = {RelayLinkEvent::Kind::Frame, std::move(e.data), {}};
                return true;
        }
    }
    return false;
}

// Resets all per-connection state, so Open can be called again. Frames still waiting are
// discarded.
void EnetRelayLink::Close() {
    if (!transport_) return;
    transport_->Stop();
    transport_.reset();
    opened_ = false;
    server_ = 0;
    waiting_.clear();
}

std::string EnetRelayLink::Describe() const {
    return "relay at " + settings_.address + ":" + std::to_string(settings_.port);
}

}  // namespace Services
