/*
 * Runs a relay service in this process and gives out links to it. A link's Send calls the service
 * directly; the service's carrier puts outgoing frames into the mailbox of the target device, and
 * that device's link takes them out in Poll. Service and mailboxes live in one State shared by the
 * relay and its links. Polling also drives the service's Tick, so the service's time moves on only
 * while some link is polled or its owner ticks it.
 */
#include "services/relay/LocalRelay.h"

#include <deque>
#include <map>

namespace Services {

namespace {

// bytes is the sum of the sizes in frames and must change with every push, pop and clear, as the
// mailbox cap is tested against it.
struct Mailbox {
    std::deque<std::vector<uint8_t>> frames;
    size_t bytes = 0;
    bool closed = false;
    std::string reason;
};

}  // namespace

struct LocalRelay::State {
    explicit State(RelayServiceSettings settings) : service(std::move(settings)) {}
    RelayService service;
    std::map<RelayService::DeviceId, Mailbox> mailboxes;
    // Stuck devices, taken out on the next poll: the sender runs inside the
    // service, which must not change its matches under itself.
    std::vector<RelayService::DeviceId> stuck;

    void RemoveStuck() {
        // The list is taken out first, so a device marked stuck during these removals lands in a
        // fresh list and waits for the next poll.
        auto devices = std::move(stuck);
        stuck.clear();
        for (auto id : devices) service.RemoveDevice(id);
    }

    // Only marks the mailbox; the link erases it once it has reported Closed. The first reason
    // given is kept.
    void Close(RelayService::DeviceId device, std::string reason) {
        auto it = mailboxes.find(device);
        if (it == mailboxes.end() || it->second.closed) return;
        it->second.closed = true;
        it->second.reason = std::move(reason);
    }
};

namespace {

class LocalRelayLink final : public IRelayLink {
public:
    explicit LocalRelayLink(std::shared_ptr<LocalRelay::State> state) : state_(std::move(state)) {}
    ~LocalRelayLink() override { Close(); }

    bool Open() override {
        if (device_ != 0) return false;
        device_ = state_->service.AddDevice();
        // Id 0 means the service took no device. Open still returns true, and the refusal arrives
        // as a Closed event from Poll.
        if (device_ == 0) {
            refused_ = true;
            return true;
        }
        // Indexing creates the empty mailbox. Without it the carrier would drop every frame for
        // this device.
        state_->mailboxes[device_];
        opened_ = true;
        return true;
    }

    bool Send(std::span<const uint8_t> frame) override {
        if (device_ == 0) return false;
        auto it = state_->mailboxes.find(device_);
        if (it == state_->mailboxes.end() || it->second.closed) return false;
        state_->service.Receive(device_, frame);
        return true;
    }

    bool Poll(RelayLinkEvent& event) override {
        if (refused_) {
            refused_ = false;
            event = {RelayLinkEvent::Kind::Closed, {}, "the relay is full"};
            return true;
        }
        if (device_ == 0) return false;
        if (opened_) {
            opened_ = false;
            event = {RelayLinkEvent::Kind::Opened, {}, {}};
            return true;
        }
        // Any link's poll clears out the stuck devices of all links, here where no service call is
        // in progress.
        state_->RemoveStuck();
        state_->service.Tick();
        auto it = state_->mailboxes.find(device_);
        if (it == state_->mailboxes.end()) return false;
        Mailbox& box = it->second;
        // Frames come before the closed flag, so what arrived before a time-out is still read.
        if (!box.frames.empty()) {
            event = {RelayLinkEvent::Kind::Frame, std::move(box.frames.front()), {}};
            // The size is taken from event.frame because the mailbox's copy has just been moved
            // from.
            box.bytes -= event.frame.size();
            box.frames.pop_front();
            return true;
        }
        if (box.closed) {
            event = {RelayLinkEvent::Kind::Closed, {}, box.reason};
            // box refers into this entry and is not valid after the erase; its reason was copied
            // into the event before.
            state_->mailboxes.erase(it);
            state_->service.RemoveDevice(device_);
            device_ = 0;
            return true;
        }
        return false;
    }

    void Close() override {
        if (device_ == 0) return;
        state_->service.RemoveDevice(device_);
        state_->mailboxes.erase(device_);
        device_ = 0;
        opened_ = false;
    }

    std::string Describe() const override { return "local relay"; }

private:
    std::shared_ptr<LocalRelay::State> state_;
    RelayService::DeviceId device_ = 0;
    bool opened_ = false;
    bool refused_ = false;
};

}  // namespace

LocalRelay::LocalRelay(RelayServiceSettings settings)
    : state_(std::make_shared<State>(std::move(settings))) {
    State* s = state_.get();  // the service lives inside the state: no cycle
    s->service.SetCarrier(
        [s](RelayService::DeviceId device, std::vector<uint8_t> frame) {
            auto it = s->mailboxes.find(device);
            if (it == s->mailboxes.end() || it->second.closed) return;
            Mailbox& box = it->second;
            // The cap is 8,388,608 bytes: with 8,388,000 waiting, a frame of 608 bytes still fits
            // and one of 609 closes the mailbox.
            if (box.bytes + frame.size() > MaxMailboxBytes) {
                // A device that stopped reading: let it go rather than grow.
                s->Close(device, "the device stopped reading");
                // The backlog is thrown away, so the link's next poll reports Closed at once.
                box.frames.clear();
                box.bytes = 0;
                s->stuck.push_back(device);
                return;
            }
            box.bytes += frame.size();
            box.frames.push_back(std::move(frame));
        },
        [s](RelayService::DeviceId device) { s->Close(device, "timed out"); });
}

LocalRelay::~LocalRelay() = default;

std::unique_ptr<IRelayLink> LocalRelay::CreateLink() {
    return std::make_unique<LocalRelayLink>(state_);
}

RelayService& LocalRelay::service() {
    return state_->service;
}

}  // namespace Services
