#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Services {

class CloudContext;

// "TimerSync_0115": tells the device how far its clock runs ahead of the
// server's. Arguments {"clienttime"}; result {"result": server time,
// "clienttime": the echo, "adjusttime": client minus server in milliseconds}.
nlohmann::json TimerSyncFunction(CloudContext& ctx, const nlohmann::json& args);

}  // namespace Services
