/*
 * Reads shop values out of catalog items and held instances and turns them into what the cells
 * show: counts, picture names, levels and prices. The functions keep no state of their own; some
 * consult PlayerData for custom data and sprites. Missing data mostly ends in a default or an
 * empty optional, which the caller has to tell apart from a real zero.
 */
#include "game/shop/ShopOffer.h"

#include <cstdlib>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/account/PlayerData.h"

// For item categories this is the number of entries in the bundle, not the sum of their uses. For
// currency GJ is looked up first, so a bundle holding both reports GJ.
int ShopOffer::Count(const Services::CatalogItem& bundle, ECategory category) {
    if (!bundle.bundle) return 0;
    switch (category) {
        case ECategory::avatar:
        case ECategory::ball:
        case ECategory::driver:
        case ECategory::golftee:
            return static_cast<int>(bundle.bundle->bundledItems.size());
        case ECategory::currency: {
            const auto& amounts = bundle.bundle->bundledVirtualCurrencies;
            if (auto it = amounts.find("GJ"); it != amounts.end()) return it->second;
            if (auto it = amounts.find("GC"); it != amounts.end()) return it->second;
            return 0;
        }
        default:
            return 0;
    }
}

// The bundle's own picture name wins, and the item's is used just when that is empty. The bundle's
// name may be a comma-separated list with one picture per piece.
std::string ShopOffer::PictureName(const Services::CatalogItem& bundle,
                                   const Services::CatalogItem& item, size_t piece) {
    const PlayerData& p = *PlayerData::Instance();
    const std::string own = p.GetCatalogCustomData(bundle.itemId, "imagename").value_or("");
    if (own.empty()) return p.GetCatalogCustomData(item.itemId, "imagename").value_or("");
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t comma; (comma = own.find(',', start)) != std::string::npos; start = comma + 1)
        pieces.push_back(own.substr(start, comma - start));
    pieces.push_back(own.substr(start));
    // With "a,b,c" piece 1 gives "b", and piece 5, past the end, gives the last name "c". A single
    // name serves for every piece.
    return pieces.size() > piece ? pieces[piece] : pieces.size() == 1 ? own : pieces.back();
}

std::string ShopOffer::Sprite(const std::string& name) {
    return PlayerData::Instance()->GetImageSprite(name).value_or(name);
}

int ShopOffer::Level(const Services::ItemInstance& held) {
    auto it = held.customData.find("ul");
    if (it == held.customData.end() || it->second.empty()) return 1;
    char* end = nullptr;
    const long v = std::strtol(it->second.c_str(), &end, 10);
    // The whole string has to be a number: "3" gives level 3, while "3x" falls back to 1.
    return *end ? 1 : static_cast<int>(v);
}

std::string ShopOffer::LevelKey(const char* key, int level) {
    return std::string(key) + "-" + std::to_string(level);
}

// Zero gives an empty string, not "0".
std::string ShopOffer::Thousands(int value) {
    if (value == 0) return {};
    // Widening before the negation keeps the lowest int from overflowing.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one with
        // six left and one with three left, making "1,234,567".
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// Checks the pack's id against its contents before showing a count. An id such as "a-b-COIN-c-500"
// passes when the bundle holds exactly 500 GC.
std::optional<std::string> ShopOffer::CoinPackCount(const Services::CatalogItem& bundle,
                                                    std::string* why) {
    int coins = 0;
    if (bundle.bundle)
        if (auto it = bundle.bundle->bundledVirtualCurrencies.find("GC");
            it != bundle.bundle->bundledVirtualCurrencies.end())
            coins = it->second;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dash; (dash = bundle.itemId.find('-', start)) != std::string::npos;
         start = dash + 1)
        parts.push_back(bundle.itemId.substr(start, dash - start));
    parts.push_back(bundle.itemId.substr(start));
    // An id with fewer than five parts yields -1, which matches no amount of zero or more, so it
    // is turned down before parts[2] is read.
    const int named = parts.size() > 4 ? std::atoi(parts[4].c_str()) : -1;
    if (named != coins) {
        if (why) *why = "Coin Missmatch";
        return std::nullopt;
    }
    if (parts[2] != "COIN") {
        if (why) *why = "Not Coin";
        return std::nullopt;
    }
    return Thousands(coins);
}

// An empty result means no price in this currency, which differs from a price of 0.
std::optional<int> ShopOffer::Price(const Services::CatalogItem& item, const char* code) {
    auto it = item.virtualCurrencyPrices.find(code);
    if (it == item.virtualCurrencyPrices.end()) return std::nullopt;
    return static_cast<int>(it->second);
}

// GJ is handled last, so an item priced in both ends up showing the jewel group. With neither
// price, the groups and texts stay as they were.
void ShopOffer::ShowPrice(const Services::CatalogItem& item,
                          const Engine::Ref<Engine::GameObject>& coinGroup,
                          const Engine::Ref<Engine::GameObject>& jewelGroup,
                          const Engine::Ref<Engine::Text>& coinText,
                          const Engine::Ref<Engine::Text>& jewelText) {
    if (auto gc = Price(item, "GC")) {
        SetText(coinText, std::to_string(*gc));
        Active(coinGroup, true);
        Active(jewelGroup, false);
    }
    if (auto gj = Price(item, "GJ")) {
        SetText(jewelText, std::to_string(*gj));
        Active(coinGroup, false);
        Active(jewelGroup, true);
    }
}

// Unset references are skipped here and in SetText, so a cell may leave out a group or a label.
void ShopOffer::Active(const Engine::Ref<Engine::GameObject>& g, bool value) {
    if (g) g->SetActive(value);
}

void ShopOffer::SetText(const Engine::Ref<Engine::Text>& t, const std::string& text) {
    if (t) t->text = text;
}
