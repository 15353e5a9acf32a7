#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The text kept per reward-box slot: "none", "unlock", "open", or the server
// time at which the running unlock ends.
class BoxState {
public:
    enum class Kind { None, Unlock, Open, Timer, Unreadable };
    static constexpr std::string_view NONE = "none";
    static constexpr std::string_view UNLOCK = "unlock";
    static constexpr std::string_view OPEN = "open";

    static Kind KindOf(std::string_view state);
    // End of the unlock timer; nothing unless the state is a time.
    static std::optional<std::chrono::system_clock::time_point> TimerEnd(std::string_view state);
};

// The words of the member "result".
namespace ResultWords {
inline constexpr std::string_view Ok = "ok";
inline constexpr std::string_view LackOfJewelry = "Lack of jewelry";
inline constexpr std::string_view LackOfCoin = "Lack of coin";
inline constexpr std::string_view NotTodayBuy = "not today buy";
inline constexpr std::string_view HaveAnAvatarItem = "have an avatar item";
inline constexpr std::string_view Count9999 = "count 9999";
inline constexpr std::string_view NoUpgradeItemId = "no upgradeItemId";
inline constexpr std::string_view NoCatalogsItemId = "no catalogsitemId";
inline constexpr std::string_view NoCustomDataCatalogsItemId = "no CustomData catalogsitemId";
inline constexpr std::string_view LackOfCount = "Lack of count";
inline constexpr std::string_view ErrorTime = "errortime";
inline constexpr std::string_view Empty = "empty";
inline constexpr std::string_view Null = "null";
inline constexpr std::string_view Success = "success";
}  // namespace ResultWords
