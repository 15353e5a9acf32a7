/*
 * Carries frames between network connections and the relay service, which knows devices only by
 * number. Incoming events are translated from connection to device and handed to the service; its
 * outgoing frames and closes come back through the carrier callbacks and are translated the other
 * way. Two maps hold that pairing and must change together. They have no lock, so after Start the
 * serving thread is the one that polls, and Stop joins it before touching them.
 */
#include "services/relay/RelayEnetServer.h"

#include <chrono>

#include "engine/net/EnetTransport.h"
#include "services/relay/RelayProtocol.h"
#include "services/relay/RelayService.h"

namespace Services {

using Engine::Net::EnetTransport;
using Engine::Net::TransportEvent;

RelayEnetServer::RelayEnetServer(std::shared_ptr<RelayService> service,
                                 RelayEnetServerSettings settings)
    : service_(std::move(service)), settings_(std::move(settings)) {
    // The callbacks capture this, so the destructor must clear them: the service is shared and may
    // live longer than this object.
    service_->SetCarrier(
        [this](uint32_t device, std::vector<uint8_t> frame) {
            if (auto it = connectionOf_.find(device); it != connectionOf_.end() && transport_)
                transport_->Send(it->second, frame);
        },
        [this](uint32_t device) {
            auto it = connectionOf_.find(device);
            if (it == connectionOf_.end()) return;
            if (transport_) transport_->Disconnect(it->second);
            deviceOf_.erase(it->second);
            connectionOf_.erase(it);
        });
}

RelayEnetServer::~RelayEnetServer() {
    Stop();
    service_->SetCarrier(nullptr, nullptr);
}

bool RelayEnetServer::Bind(std::string* error) {
    if (transport_) return true;
    EnetTransport::Settings s;
    s.address = settings_.address;
    s.port = settings_.port;
    s.maxConnections = settings_.maxDevices;
    s.timeoutMs = settings_.timeoutMs;
    s.maxPacketBytes = RelayProtocol::MaxFrameBytes;
    transport_ = std::make_unique<EnetTransport>(s);
    if (!transport_->StartServer()) {
        // A non-null transport_ means listening, so a failed start resets it and Bind can be tried
        // again.
        transport_.reset();
        if (error)
            *error = "cannot listen on " + settings_.address + ":" + std::to_string(settings_.port);
        return false;
    }
    return true;
}

uint16_t RelayEnetServer::Port() const {
    // Before Bind this is the configured port, which may be 0; afterwards it is the port really
    // bound.
    return transport_ ? transport_->BoundPort() : settings_.port;
}

bool RelayEnetServer::Poll() {
    if (!transport_) return false;
    bool any = false;
    TransportEvent e;
    for (size_t n = 0; n < settings_.maxEventsPerPoll && transport_->Poll(e); ++n) {
        any = true;
        switch (e.kind) {
            case TransportEvent::Kind::Connected: {
                uint32_t device = service_->AddDevice();
                // Device 0 means the service took nobody in; the connection never enters the maps,
                // so later events from it are ignored.
                if (device == 0) {
                    transport_->Disconnect(e.connection);
                    break;
                }
                deviceOf_[e.connection] = device;
                connectionOf_[device] = e.connection;
                break;
            }
            case TransportEvent::Kind::Disconnected:
                if (auto it = deviceOf_.find(e.connection); it != deviceOf_.end()) {
                    uint32_t device = it->second;
                    // Both maps forget the device before the service is told, so a frame or close
                    // issued for it during removal finds no connection.
                    deviceOf_.erase(it);
                    connectionOf_.erase(device);
                    service_->RemoveDevice(device);
                }
                break;
            case TransportEvent::Kind::Data:
                if (auto it = deviceOf_.find(e.connection); it != deviceOf_.end())
                    service_->Receive(it->second, e.data);
                break;
        }
    }
    // Runs even without traffic, and the event limit above keeps a steady flood from delaying
    // time-outs for ever.
    service_->Tick();
    return any;
}

bool RelayEnetServer::Start(std::string* error) {
    if (thread_.joinable()) return false;
    if (!Bind(error)) return false;
    stopping_ = false;
    thread_ = std::thread([this] {
        // Right after traffic, answers tend to follow within the millisecond:
        // spin briefly, then nap, then nap longer when idle. Latency without
        // holding a core.
        using Clock = std::chrono::steady_clock;
        auto lastBusy = Clock::now();
        while (!stopping_) {
            if (Poll()) {
                lastBusy = Clock::now();
                continue;
            }
            auto quiet = Clock::now() - lastBusy;
            // For example, 0.5 ms of quiet yields, 50 ms sleeps 50 microseconds and one second
            // sleeps 2 ms.
            if (quiet < std::chrono::milliseconds(1))
                std::this_thread::yield();
            else
                std::this_thread::sleep_for(quiet < std::chrono::milliseconds(200)
                                                ? std::chrono::microseconds(50)
                                                : std::chrono::microseconds(2000));
        }
    });
    return true;
}

void RelayEnetServer::Stop() {
    stopping_ = true;
    // Joined first, because the thread's Poll uses the transport and both maps cleared below.
    if (thread_.joinable()) thread_.join();
    for (auto& [device, connection] : connectionOf_) service_->RemoveDevice(device);
    if (transport_) transport_->Stop();
    transport_.reset();
    deviceOf_.clear();
    connectionOf_.clear();
}

}  // namespace Services
