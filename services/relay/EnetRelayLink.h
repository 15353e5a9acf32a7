#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "services/relay/IRelayLink.h"

namespace Engine::Net {
class EnetTransport;
}

namespace Services {

struct EnetRelayLinkSettings {
    std::string address = "127.0.0.1";
    uint16_t port = 7790;
    // The relay answers nothing for this long: the link is closed.
    uint32_t timeoutMs = 15000;
};

// A device's line to a relay server over UDP (ENet, one reliable channel).
class EnetRelayLink final : public IRelayLink {
public:
    explicit EnetRelayLink(EnetRelayLinkSettings settings);
    ~EnetRelayLink() override;

    bool Open() override;
    bool Send(std::span<const uint8_t> frame) override;
    bool Poll(RelayLinkEvent& event) override;
    void Close() override;
    std::string Describe() const override;

    // Frames kept while the link is still opening.
    static constexpr size_t MaxWaitingFrames = 256;

private:
    EnetRelayLinkSettings settings_;
    std::unique_ptr<Engine::Net::EnetTransport> transport_;
    uint32_t server_ = 0;
    bool opened_ = false;
    std::deque<std::vector<uint8_t>> waiting_;
};

}  // namespace Services
