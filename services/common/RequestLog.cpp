/*
 * Keeps the latest lines in order of arrival, dropping the oldest when full, and logs each with
 * the service name in front.
 */
#include "services/common/RequestLog.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace Services {

void RequestLog::Add(const std::string& line) {
    if (lines_.size() == MaxLines) lines_.erase(lines_.begin());
    lines_.push_back(line);
    world_.log.Info("[" + service_ + "] " + line);
}

// Matches whole lines, without that prefix, among those still kept.
bool RequestLog::Asked(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace Services
