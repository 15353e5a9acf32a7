#pragma once
// Server functions the reward tests add to the back-end stand-in: "TestPutBox" puts a box
// of a type into the first free slot as a won match does, answering in the reward-box
// reply's shape (action "Add"); "TestGive" changes a balance and answers the new one;
// "TestTutorialTaken" marks the account's tutorial gift as taken, so that the start-up load
// does not claim it.
#include <nlohmann/json.hpp>

#include "services/backend/BackendService.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "services/backend/RecordCodec.h"
#include "services/backend/RewardBoxFunctions.h"

namespace AccountTest {

inline void RegisterRewardTestFunctions(Services::BackendService& service) {
    using nlohmann::json;
    service.Functions().Register(
        "TestPutBox", [](Services::CloudContext& ctx, const json& a) -> json {
            const int slot = Services::PutRewardBox(ctx, a.at("type").get<int>());
            std::vector<std::string> states, types;
            for (int n = 1; n <= 4; ++n) {
                states.push_back("RewardBox-" + std::to_string(n));
                states.push_back("RewardBoxPurchase-" + std::to_string(n));
                types.push_back("RewardBox-" + std::to_string(n) + "-Type");
            }
            return json{{"result", slot >= 0 ? "ok" : "full"},
                        {"action", "Add"},
                        {"userData", ctx.ReadOnlyEcho(states)},
                        {"userDataBoxType", ctx.ReadOnlyEcho(types)}};
        });
    service.Functions().Register("TestGive", [](Services::CloudContext& ctx, const json& a) {
        auto r = ctx.AddCurrency(a.at("code").get<std::string>(), a.at("amount").get<int>());
        return json{{"result", "ok"}, {"balance", r.balance}};
    });
    service.Functions().Register("TestTutorialTaken", [](Services::CloudContext& ctx, const json&) {
        ctx.SetReadOnlyValue("TutorialBox-UpdateTime", "2024-01-01T00:00:00.000Z");
        return json{{"result", "ok"}};
    });
}

}  // namespace AccountTest
