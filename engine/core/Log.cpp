/*
 * Hands each log line to the capture list, the sink and stderr, each under its own condition, and
 * searches the captured lines.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Engine {

namespace {
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogEntry entry{level, std::string(message)};
    // Capture and sink come before the output checks, so muted or low-level lines still reach
    // them.
    if (capturing_) captured_.push_back(entry);
    if (sink) sink(entry);
    if (!enabled || !echoToStderr || level < minimumLevel) return;
    // A string_view need not end in a null, so the length is passed along.
    std::fprintf(stderr, "%s[%s] %.*s\n", prefix.c_str(), LevelName(level),
                 static_cast<int>(message.size()), message.data());
}

bool Log::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
size_t Log::Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& e : captured_)
        if (e.message.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace Engine
