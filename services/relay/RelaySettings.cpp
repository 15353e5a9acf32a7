/*
 * Turns the relay settings into a link: Network mode builds an ENet link from address, port and
 * timeout and ignores the embedded relay, while the other mode asks that relay for one.
 */
#include "services/relay/RelaySettings.h"

#include "services/relay/EnetRelayLink.h"
#include "services/relay/LocalRelay.h"

namespace Services {

std::unique_ptr<IRelayLink> CreateRelayLink(const RelaySettings& settings,
                                            const std::shared_ptr<LocalRelay>& embedded) {
    if (settings.mode == RelaySettings::Mode::Network) {
        EnetRelayLinkSettings s;
        s.address = settings.address;
        s.port = settings.port;
        s.timeoutMs = settings.timeoutMs;
        return std::make_unique<EnetRelayLink>(s);
    }
    return embedded ? embedded->CreateLink() : nullptr;
}

}  // namespace Services
