#include "game/account/FlagSprites.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "game/account/PlayerCountry.h"
#include "game/ui/ResourceManager.h"

namespace {

// The flags drawn in content/sprites; UK's picture is "flag_GB".
constexpr std::array<std::string_view, 13> kDrawn = {"BR", "CA", "CN", "DE", "ES", "FR", "GB",
                                                     "IT", "JP", "KR", "TH", "TW", "US"};

}  // namespace

std::string FlagSprites::Of(int flagIndex) {
    if (ResourceManager* resources = ResourceManager::InstanceOrNull()) {
        const auto& list = resources->flagList;
        if (flagIndex >= 0 && static_cast<size_t>(flagIndex) < list.size())
            return list[static_cast<size_t>(flagIndex)];
    }
    std::string code = ToString(static_cast<PlayerCountry>(flagIndex));
    if (code == "UK") code = "GB";
    if (std::find(kDrawn.begin(), kDrawn.end(), code) == kDrawn.end()) return "flag_UN";
    return "flag_" + code;
}

std::string FlagSprites::OfCode(const std::string& countryCode) {
    return Of(static_cast<int>(GetPlayerCountry(countryCode)));
}
