#pragma once
#include <memory>

#include "services/relay/IRelayLink.h"
#include "services/relay/RelayService.h"

namespace Services {

// The embedded relay: a service in this process and links to it, for a local
// game and for tests (several Worlds share one LocalRelay). A frame sent on a
// link is handled at once; what the service sends waits in the device's
// mailbox until its link polls. Links keep the service alive.
class LocalRelay {
public:
    explicit LocalRelay(RelayServiceSettings settings = {});
    ~LocalRelay();

    std::unique_ptr<IRelayLink> CreateLink();
    RelayService& service();

    // A device whose mailbox holds more than this is stuck and is removed.
    static constexpr size_t MaxMailboxBytes = 8u << 20;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Services
