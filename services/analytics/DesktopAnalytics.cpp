#include "services/analytics/DesktopAnalytics.h"

namespace Services {

namespace {

// Keeps the latest entries only, like the request log.
template <class T>
void Keep(std::vector<T>& list, T entry) {
    if (list.size() == RequestLog::MaxLines) list.erase(list.begin());
    list.push_back(std::move(entry));
}

std::string Line(const std::string& what, const std::string& name,
                 const Analytics::Parameters& parameters) {
    std::string line = what + " " + name;
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    return line;
}

}  // namespace

std::unique_ptr<Analytics> Analytics::MakeDefault(Engine::World& world) {
    return std::make_unique<DesktopAnalytics>(world);
}

void DesktopAnalytics::SetUserId(const std::string& id) {
    userId = id;
    requests.Add("SetUserId");
}

void DesktopAnalytics::LogEvent(const std::string& name, const Parameters& parameters) {
    Keep(events, Event{name, parameters});
    requests.Add(Line("LogEvent", name, parameters));
}

void DesktopAnalytics::TrackAttribution(const std::string& name, const Parameters& parameters) {
    Keep(attributions, Event{name, parameters});
    requests.Add(Line("TrackAttribution", name, parameters));
}

void DesktopAnalytics::LogAppEvent(const std::string& name, const std::string& text) {
    Keep(appEvents, std::pair{name, text});
    requests.Add("LogAppEvent " + name);
}

}  // namespace Services
