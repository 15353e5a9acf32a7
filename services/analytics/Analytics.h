#pragma once
#include <map>
#include <memory>
#include <string>

#include "services/common/Registered.h"

namespace Services {

// Where the game reports what players do: analytics events, attribution (install-source)
// events and the social network's app events.
class Analytics : public Registered<Analytics> {
public:
    using Parameters = std::map<std::string, std::string>;
    virtual ~Analytics() = default;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void LogEvent(const std::string& name, const Parameters& parameters) = 0;
    virtual void TrackAttribution(const std::string& name, const Parameters& parameters) = 0;
    virtual void LogAppEvent(const std::string& name, const std::string& text) = 0;

    // A World without analytics of its own records on the desktop stand-in.
    static std::unique_ptr<Analytics> MakeDefault(Engine::World& world);
};

}  // namespace Services
