/*
 * Answers a clock check from a single reading of the server clock: the same value gives both the
 * reply's time and the difference, so the two agree.
 */
#include "services/backend/TimerSyncFunction.h"

#include <nlohmann/json.hpp>

#include "services/backend/CloudContext.h"
#include "services/backend/TimeText.h"

namespace Services {

nlohmann::json TimerSyncFunction(CloudContext& ctx, const nlohmann::json& args) {
    std::string clientText;
    if (auto it = args.find("clienttime"); it != args.end() && it->is_string())
        clientText = it->get<std::string>();
    const TimePoint now = ctx.Now();
    long long adjust = 0;
    // Text that does not parse leaves 0. A client at 09:30:05 against a server at 09:30:00 gives
    // "5000"; a slow clock gives a negative number.
    if (auto client = TimeText::Parse(clientText))
        adjust = std::chrono::duration_cast<std::chrono::milliseconds>(*client - now).count();
    return nlohmann::json{{"result", TimeText::Format(now)},
                          {"clienttime", clientText},
                          {"adjusttime", std::to_string(adjust)}};
}

}  // namespace Services
