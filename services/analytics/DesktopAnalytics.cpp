/*
 * Records analytics calls on the local machine instead of sending them. A call updates lists,
 * counters or flags that tests can read, adds a line to the request log and, apart from SetUserId,
 * passes a fuller line to Write. Write holds the file's lines in memory, drops the oldest beyond
 * the size limit and stores the whole text again, while FileLines reads back what is stored.
 */
#include "services/analytics/DesktopAnalytics.h"

#include "engine/files/DataFolder.h"
#include "engine/scene/World.h"

namespace Services {

namespace {

// Keeps the latest entries only, like the request log.
template <class T>
void Keep(std::vector<T>& list, T entry) {
    // The list never grows past MaxLines: at the limit the oldest entry goes before the new one is
    // added.
    if (list.size() == RequestLog::MaxLines) list.erase(list.begin());
    list.push_back(std::move(entry));
}

// Parameters follow in key order, since they come from a std::map: "LogEvent" and "win" with
// stage=3 and coins=5 give "LogEvent win coins=5 stage=3".
std::string Line(const std::string& what, const std::string& name,
                 const Analytics::Parameters& parameters) {
    std::string line = what + " " + name;
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    return line;
}

// One line per report, whatever the texts hold.
std::string OneLine(std::string text) {
    // A line break inside a value would make FileLines split one report into two.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

std::unique_ptr<Analytics> Analytics::MakeDefault(Engine::World& world) {
    return std::make_unique<DesktopAnalytics>(world);
}

void DesktopAnalytics::Start(const std::string&, std::shared_ptr<MessagingListener> listener) {
    started = true;
    messagingListener = std::move(listener);
    requests.Add("Start");
    Write("Start");
}

// The id is kept in the member only; the log line names just the call.
void DesktopAnalytics::SetUserId(const std::string& id) {
    userId = id;
    requests.Add("SetUserId");
}

bool DesktopAnalytics::LogEvent(const std::string& name, const Parameters& parameters) {
    Keep(events, Event{name, parameters});
    requests.Add(Line("LogEvent", name, parameters));
    Write(Line("LogEvent", name, parameters));
    return true;
}

bool DesktopAnalytics::LogTimedEvent(const std::string& name, const Parameters& parameters) {
    Keep(events, Event{name, parameters});
    requests.Add(Line("LogTimedEvent", name, parameters));
    Write(Line("LogTimedEvent", name, parameters));
    return true;
}

void DesktopAnalytics::EndTimedEvent(const std::string& name) {
    requests.Add("EndTimedEvent " + name);
    Write("EndTimedEvent " + name);
}

void DesktopAnalytics::ConnectAttribution(const std::string&) {
    attributionConnected = true;
    ++attributionConnects;
    requests.Add("ConnectAttribution");
    Write("ConnectAttribution");
}

void DesktopAnalytics::TrackAttribution(const std::string& name, const Parameters& parameters) {
    Keep(attributions, Event{name, parameters});
    requests.Add(Line("TrackAttribution", name, parameters));
    Write(Line("TrackAttribution", name, parameters));
}

void DesktopAnalytics::ActivateApp() {
    ++appActivations;
    requests.Add("ActivateApp");
    Write("ActivateApp");
}

void DesktopAnalytics::LogAppEvent(const std::string& name, const Parameters& parameters) {
    Keep(appEventRecords, Event{name, parameters});
    auto log = parameters.find("Log");
    Keep(appEvents, std::pair{name, log == parameters.end() ? std::string() : log->second});
    // The request log gets the name alone; the parameters, with the "Log" text, go to the file.
    requests.Add("LogAppEvent " + name);
    Write(Line("LogAppEvent", name, parameters));
}

std::vector<std::string> DesktopAnalytics::FileLines() const {
    std::vector<std::string> lines;
    auto text = world_.dataFolder().ReadText(FileName);
    if (!text) return lines;
    // Each line ends with its newline, so "a\nb\n" gives "a" and "b" with no empty line after
    // them.
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        lines.push_back(text->substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void DesktopAnalytics::Write(std::string line) {
    line = OneLine(std::move(line));
    // A single report longer than the whole file is cut rather than emptying it.
    if (line.size() + 1 > MaxFileBytes) line.resize(MaxFileBytes - 1);
    // The added 1 is the newline, here and where lines are dropped, so fileBytes_ equals the size
    // of the stored text.
    fileBytes_ += line.size() + 1;
    fileLines_.push_back(std::move(line));
    // A report cut to 65535 bytes takes 65536 with its newline, exactly the limit, so the loop
    // ends before it could drop the line just added.
    while (fileBytes_ > MaxFileBytes) {
        fileBytes_ -= fileLines_.front().size() + 1;
        fileLines_.pop_front();
    }
    std::string text;
    text.reserve(fileBytes_);
    for (const auto& l : fileLines_) text += l + "\n";
    // Rewritten at every report, several times a start: replaced whole, but not
    // waited onto the disk each time.
    world_.dataFolder().WriteText(FileName, text, false);
}

}  // namespace Services
