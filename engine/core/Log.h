#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// One device's log. Lines go to stderr unless muted, and can be captured by tests.
class Log {
public:
    void Write(LogLevel level, std::string_view message);
    void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
    void Info(std::string_view m) { Write(LogLevel::Info, m); }
    void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    void Error(std::string_view m) { Write(LogLevel::Error, m); }

    // Output switch (the game turns its log on or off at start). Captured lines
    // are kept either way, so tests see what the game said.
    bool enabled = true;
    bool echoToStderr = true;
    LogLevel minimumLevel = LogLevel::Debug;
    std::string prefix;  // names the device when several run in one process

    void StartCapture() { capturing_ = true; }
    void StopCapture() { capturing_ = false; }
    const std::vector<LogEntry>& Captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    // True when a captured line contains the text.
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;

    std::function<void(const LogEntry&)> sink;  // optional extra listener

private:
    bool capturing_ = false;
    std::vector<LogEntry> captured_;
};

}  // namespace Engine
