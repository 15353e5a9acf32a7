#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "services/relay/IRelayLink.h"

namespace Services {

class LocalRelay;

// Where the game's relay match-making service is.
struct RelaySettings {
    enum class Mode {
        Embedded,  // a service in this process: no server needed
        Network,   // a golf-server on this machine (or the configured address)
    };
    Mode mode = Mode::Embedded;
    std::string address = "127.0.0.1";
    uint16_t port = 7790;
    // Longer than a slow device's course load, which answers nothing meanwhile.
    uint32_t timeoutMs = 15000;
};

// The link the settings ask for. Embedded mode needs the process's embedded
// relay; without it the answer is null.
std::unique_ptr<IRelayLink> CreateRelayLink(const RelaySettings& settings,
                                            const std::shared_ptr<LocalRelay>& embedded);

}  // namespace Services
