#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace Engine::Net {
class EnetTransport;
}

namespace Services {

class RelayService;

struct RelayEnetServerSettings {
    std::string address = "127.0.0.1";
    uint16_t port = 7790;  // 0 lets the system choose
    size_t maxDevices = 1024;
    // ENet's own time-out for a peer that stops answering (a device loading a
    // course answers nothing for several seconds).
    uint32_t timeoutMs = 15000;
    // Network events handled per poll.
    size_t maxEventsPerPoll = 4096;
};

// Serves a RelayService over UDP with ENet: each ENet peer is one device.
// Either polled by its owner or run on a thread of its own (golf-server).
class RelayEnetServer {
public:
    RelayEnetServer(std::shared_ptr<RelayService> service, RelayEnetServerSettings settings);
    ~RelayEnetServer();

    bool Bind(std::string* error = nullptr);
    uint16_t Port() const;
    // One bounded batch of network events, then the service's time-outs.
    // True when anything arrived.
    bool Poll();
    // Bind and serve on a thread of its own until Stop.
    bool Start(std::string* error = nullptr);
    void Stop();

private:
    std::shared_ptr<RelayService> service_;
    RelayEnetServerSettings settings_;
    std::unique_ptr<Engine::Net::EnetTransport> transport_;
    std::map<uint32_t, uint32_t> deviceOf_;      // connection -> device
    std::map<uint32_t, uint32_t> connectionOf_;  // device -> connection
    std::thread thread_;
    std::atomic<bool> stopping_{false};
};

}  // namespace Services
