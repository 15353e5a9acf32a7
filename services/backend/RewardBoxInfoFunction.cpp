/*
 * Fills in whichever of the 24 slot records an account lacks and leaves existing ones untouched,
 * so it can run before every slot read, as LoadSlot does.
 */
#include "services/backend/RewardBoxInfoFunction.h"

#include <nlohmann/json.hpp>

#include "services/backend/CloudContext.h"
#include "services/backend/RecordCodec.h"
#include "services/backend/TitleContent.h"

namespace Services {

namespace {
// Must equal kSlots in RewardBoxFunctions.cpp.
constexpr int kSlots = 4;
}

nlohmann::json RewardBoxInfoFunction(CloudContext& ctx, const nlohmann::json&) {
    // Which slots start locked is title data: a JSON array of four purchase
    // states (negative = locked until bought).
    std::vector<int> purchase(kSlots, 0);
    const auto& title = ctx.Content().TitleData();
    if (auto it = title.find("RewardBoxPurchaseDefault"); it != title.end()) {
        // Anything but an array leaves every slot at 0, unlocked; a short array or a non-integer
        // entry does so for the slots concerned.
        auto j = ParseJson(it->second);
        if (j.is_array())
            for (int i = 0; i < kSlots && i < static_cast<int>(j.size()); ++i)
                if (j[i].is_number_integer()) purchase[i] = j[i].get<int>();
    }
    for (int n = 1; n <= kSlots; ++n) {
        const std::string slot = std::to_string(n);
        const std::pair<std::string, std::string> defaults[] = {
            {"RewardBox-" + slot, "none"},
            {"RewardBoxPurchase-" + slot, std::to_string(purchase[n - 1])},
            {"RewardBox-" + slot + "-AdTime", "0"},
            {"RewardBox-" + slot + "-Type", "0"},
            {"RewardBox-" + slot + "-AddBoxTime", "none"},
            {"RewardBox-" + slot + "-BoxTotlaMinTime", "0"},
        };
        // Each key is tested by itself, so a partly written slot is completed without resetting
        // its box.
        for (const auto& [key, value] : defaults)
            if (!ctx.ReadOnlyValue(key)) ctx.SetReadOnlyValue(key, value);
    }
    return nlohmann::json{{"result", "null"}};
}

}  // namespace Services
