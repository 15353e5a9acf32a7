#pragma once
#include <optional>
#include <string>

#include "engine/net/WireStream.h"

namespace Vantor {

// Who a player is, as its device sends it at pairing: the receiver turns it
// into the opponent's profile, and the host of a quick or all-in match uses the
// rating and coins to choose the map. Fields travel in this order.
struct ProfileSnapshot : Engine::Net::WireFields<ProfileSnapshot> {
    // Bounds of a record a device would send; anything past them is refused.
    static constexpr size_t MaxNameBytes = 64;
    static constexpr size_t MaxUrlBytes = 2048;
    static constexpr size_t MaxIdBytes = 64;

    std::string pictureURL;
    std::string name;
    std::string playfabId;
    int score = 0;  // rating
    int coin = 0;   // coin balance when sent
    int gradeRankNumber = 0;
    std::string countryCode;  // two letters, may be empty
    std::string mapName;      // empty in an all-in match and while the map is not chosen
    std::string sceneName;

    template <class S>
    constexpr void Wire(S& s) {
        s(pictureURL);
        s(name);
        s(playfabId);
        s(score);
        s(coin);
        s(gradeRankNumber);
        s(countryCode);
        s(mapName);
        s(sceneName);
    }
    bool operator==(const ProfileSnapshot&) const = default;

    // Why a received record cannot be a player's profile; nothing when it can.
    std::optional<std::string> Refusal() const;
    // A map, tee or scene name as the game's maps are named (empty too).
    static bool IsMapName(const std::string& name);
};

}  // namespace Vantor
