#include "game/account/FlagSprites.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "game/account/PlayerCountry.h"
#include "game/ui/ResourceManager.h"

namespace {

// The build lists the codes of the flags drawn in content/sprites ("AE,AG,..."): a country
// keeps its own flag exactly when its picture is there.
constexpr std::string_view kDrawnList = GOLF_FLAG_CODES;

const std::vector<std::string_view>& Drawn() {
    static const std::vector<std::string_view> codes = [] {
        std::vector<std::string_view> out;
        for (std::string_view rest = kDrawnList; !rest.empty();) {
            const size_t comma = std::min(rest.find(','), rest.size());
            out.push_back(rest.substr(0, comma));
            rest.remove_prefix(std::min(comma + 1, rest.size()));
        }
        return out;
    }();
    return codes;
}

}  // namespace

bool FlagSprites::IsDrawn(std::string_view code) {
    const auto& codes = Drawn();
    // The neutral flag is nobody's own.
    return code != "UN" && std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string FlagSprites::Of(int flagIndex) {
    if (ResourceManager* resources = ResourceManager::InstanceOrNull()) {
        const auto& list = resources->flagList;
        if (flagIndex >= 0 && static_cast<size_t>(flagIndex) < list.size())
            return list[static_cast<size_t>(flagIndex)];
    }
    std::string code = ToString(static_cast<PlayerCountry>(flagIndex));
    if (code == "UK") code = "GB";  // the table's name for the country whose code is GB
    return IsDrawn(code) ? "flag_" + code : std::string(kNeutral);
}

std::string FlagSprites::OfCode(const std::string& countryCode) {
    // A code with a flag of its own shows it: the table keeps a code it had no flag for at
    // another country's place ("AF" at BR's), which is not that country's flag.
    const std::string code = countryCode == "UK" ? "GB" : countryCode;
    if (IsDrawn(code)) return "flag_" + code;
    return Of(static_cast<int>(GetPlayerCountry(countryCode)));
}
