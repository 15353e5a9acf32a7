/*
 * Chooses sprite names for a profile panel from a country code, a score or a picture name, without
 * keeping any state.
 */
#include "game/shop/ProfileLook.h"

#include <array>

#include "game/account/FlagSprites.h"

namespace Vantor::UI {

namespace {

// The badges and the score each needs, from the first up.
constexpr std::array<const char*, 5> kRankBadges = {"badge_rank_1", "badge_rank_2", "badge_rank_3",
                                                    "badge_rank_4", "badge_rank_5"};
// Paired with kRankBadges by index, and must stay in rising order because RankSprite keeps the
// last score reached.
constexpr std::array<int, 5> kRankScores = {0, 1200, 1500, 1800, 2100};

}  // namespace

std::string ProfileLook::FlagSprite(const std::string& countryCode) {
    return FlagSprites::OfCode(countryCode);
}

// A score of 1499 gives badge_rank_2 and 1500 gives badge_rank_3; a negative score stays at
// badge_rank_1.
std::string ProfileLook::RankSprite(int score) {
    size_t rank = 0;
    for (size_t i = 0; i < kRankScores.size(); ++i)
        if (score >= kRankScores[i]) rank = i;
    return kRankBadges[rank];
}

std::string ProfileLook::Picture(const std::string& picture) {
    return picture.empty() ? "profile_default_0" : picture;
}

}  // namespace Vantor::UI
