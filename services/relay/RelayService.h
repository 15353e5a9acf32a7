#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "services/relay/RelayProtocol.h"

namespace Services {

struct RelayServiceSettings {
    // Seconds on any steady clock; the default reads the system's steady clock.
    // Tests pass a virtual one.
    std::function<double()> clock;
    // A device that sends nothing (not even a heartbeat) for this long is removed;
    // longer than a slow device's course load, which sends nothing meanwhile.
    double silenceTimeout = 30;
    // A created match that nobody joins is closed after this long.
    double unjoinedMatchLifetime = 300;
    size_t maxDevices = 4096;
    size_t maxMatches = 2048;
    std::function<void(const std::string&)> log;
};

// The relay match-making service, whatever carries its frames. Devices are
// added by their carrier (an in-process link or a network connection) and
// identified by it; a device holds at most one match, through a node id the
// service issues, and can act only on that match. Packets between the two
// devices of a match go through here. Single-threaded: the carrier calls it.
class RelayService {
public:
    using DeviceId = uint32_t;
    // How a frame reaches a device.
    using Sender = std::function<void(DeviceId, std::vector<uint8_t>)>;
    // How the service closes a device's link on its own (a silent device).
    using Closer = std::function<void(DeviceId)>;

    explicit RelayService(RelayServiceSettings settings = {});

    void SetCarrier(Sender sender, Closer closer);

    // A new device; 0 when the service is full.
    DeviceId AddDevice();
    // The device is gone (its link closed): it leaves its match.
    void RemoveDevice(DeviceId device);
    // One frame from a device. Bad frames are refused with a reason.
    void Receive(DeviceId device, std::span<const uint8_t> frame);
    // Time-outs and expiries; cheap to call every frame.
    void Tick();

    double Now() const;
    size_t DeviceCount() const { return devices_.size(); }
    size_t MatchCount() const { return matches_.size(); }

private:
    struct Member {
        uint32_t node = 0;
        DeviceId device = 0;
        int rating = 0;
    };
    struct Match {
        uint64_t networkId = 0;
        uint64_t order = 0;
        std::string name;
        std::string password;
        bool listed = true;
        int maxSize = 2;
        int domain = 0;
        double createdAt = 0;
        bool everJoined = false;
        uint32_t hostNode = 0;
        std::vector<Member> members;
        int AverageRating() const;
    };
    struct Device {
        double lastHeard = 0;
        uint64_t match = 0;
        uint32_t node = 0;
    };

    void Handle(DeviceId device, const RelayRequest& request);
    RelayReply List(const RelayRequest& request) const;
    RelayReply Create(DeviceId device, const RelayRequest& request);
    RelayReply Join(DeviceId device, const RelayRequest& request);
    RelayReply Drop(DeviceId device, const RelayRequest& request);
    RelayReply Destroy(DeviceId device, const RelayRequest& request);
    RelayReply SetListed(DeviceId device, const RelayRequest& request);
    void Relay(DeviceId device, const RelayRequest& request);
    // The match `device` must hold for a request about `networkId`; null with
    // the refusal in `reply` otherwise.
    Match* HeldMatch(DeviceId device, uint64_t networkId, RelayReply& reply);
    // Takes a member out of its match; a leaving host ends the match.
    void RemoveMember(Match& match, uint32_t node, const RelayError& toRemoved);
    void CloseMatch(uint64_t networkId, const RelayError& why, DeviceId except = 0);
    void Send(DeviceId device, std::vector<uint8_t> frame);
    void Log(const std::string& line) const;

    RelayServiceSettings settings_;
    Sender sender_;
    Closer closer_;
    std::map<DeviceId, Device> devices_;
    std::map<uint64_t, Match> matches_;
    DeviceId nextDevice_ = 1;
    uint32_t nextNode_ = 1;
    uint64_t nextOrder_ = 1;
    uint64_t idState_;
    double lastTick_ = -1e300;
};

}  // namespace Services
