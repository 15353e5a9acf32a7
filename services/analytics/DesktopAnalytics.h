#pragma once
#include <deque>
#include <utility>
#include <vector>

#include "services/analytics/Analytics.h"
#include "services/common/RequestLog.h"

namespace Services {

// Analytics of a desktop build: nothing leaves the machine. Every report is kept for tests
// and written, one line each, to the data folder's "/analytics.log", which keeps the newest
// lines up to MaxFileBytes. The World's log names the kind of report only: no key, user id
// or app-event text.
class DesktopAnalytics : public Analytics {
public:
    explicit DesktopAnalytics(Engine::World& world) : requests(world, "Analytics"), world_(world) {}

    static constexpr const char* FileName = "/analytics.log";
    static constexpr size_t MaxFileBytes = 64 * 1024;

    struct Event {
        std::string name;
        Parameters parameters;
    };
    bool started = false, attributionConnected = false;
    int attributionConnects = 0, appActivations = 0;
    std::string userId;
    std::vector<Event> events, attributions, appEventRecords;
    std::vector<std::pair<std::string, std::string>> appEvents;  // name, "Log" text
    std::shared_ptr<MessagingListener> messagingListener;
    RequestLog requests;

    void Start(const std::string& apiKey, std::shared_ptr<MessagingListener> listener) override;
    std::string AgentVersion() const override { return "desktop-1"; }
    std::string ReleaseVersion() const override { return "desktop"; }
    void SetUserId(const std::string& id) override;
    bool LogEvent(const std::string& name, const Parameters& parameters) override;
    bool LogTimedEvent(const std::string& name, const Parameters& parameters) override;
    void EndTimedEvent(const std::string& name) override;
    void ConnectAttribution(const std::string& appKey) override;
    void TrackAttribution(const std::string& name, const Parameters& parameters) override;
    void ActivateApp() override;
    using Analytics::LogAppEvent;
    void LogAppEvent(const std::string& name, const Parameters& parameters) override;

    // The lines of "/analytics.log" as stored.
    std::vector<std::string> FileLines() const;

private:
    void Write(std::string line);

    Engine::World& world_;
    std::deque<std::string> fileLines_;
    size_t fileBytes_ = 0;
};

}  // namespace Services
