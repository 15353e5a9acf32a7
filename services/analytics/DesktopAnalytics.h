#pragma once
#include <utility>
#include <vector>

#include "services/analytics/Analytics.h"
#include "services/common/RequestLog.h"

namespace Services {

// Analytics of a desktop build: nothing leaves the machine; every report is logged and
// kept for tests to read.
class DesktopAnalytics : public Analytics {
public:
    explicit DesktopAnalytics(Engine::World& world) : requests(world, "Analytics") {}

    struct Event {
        std::string name;
        Parameters parameters;
    };
    std::string userId;
    std::vector<Event> events, attributions;
    std::vector<std::pair<std::string, std::string>> appEvents;  // name, text
    RequestLog requests;

    void SetUserId(const std::string& id) override;
    void LogEvent(const std::string& name, const Parameters& parameters) override;
    void TrackAttribution(const std::string& name, const Parameters& parameters) override;
    void LogAppEvent(const std::string& name, const std::string& text) override;
};

}  // namespace Services
