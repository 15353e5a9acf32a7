#pragma once
#include <optional>
#include <string>

#include "engine/scene/Object.h"
#include "game/account/ItemDefine.h"
#include "services/backend/BackendRecords.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

// What the shop's cards and popups read alike from an offered bundle and a held item.
struct ShopOffer {
    using ECategory = ItemDefine::ECategory;
    // The frame of each grade index 0 to 4.
    static constexpr const char* GradeFrames[] = {
        "frame_grade_t1", "frame_grade_t2", "frame_grade_t3", "frame_grade_t4", "frame_grade_t5"};

    // The offer's count: the bundle's items, or a currency bundle's jewels, else its coins.
    static int Count(const Services::CatalogItem& bundle, ECategory category);
    // The picture name: the bundle's "imagename" (its `piece`-th comma piece when it has
    // several, the last one when it has fewer), else the item's whole "imagename".
    static std::string PictureName(const Services::CatalogItem& bundle,
                                   const Services::CatalogItem& item, size_t piece);
    // The sprite of a picture name: the scene's picture list when it names it, else the
    // atlas sprite of the same name.
    static std::string Sprite(const std::string& name);
    // A held instance's upgrade level ("ul"), 1 when missing or not a number.
    static int Level(const Services::ItemInstance& held);
    // A per-level custom-data key such as "ulcount-3".
    static std::string LevelKey(const char* key, int level);
    // "{0:#,###}": thousands separators, and nothing at all for zero.
    static std::string Thousands(int value);
    // A coin pack's coin count text when its id names its coin amount ("…-…-COIN-…-2000"),
    // nothing (with the reason logged by the caller) otherwise; `why` says which rule failed.
    static std::optional<std::string> CoinPackCount(const Services::CatalogItem& bundle,
                                                    std::string* why);
    static std::optional<int> Price(const Services::CatalogItem& item, const char* code);
    // The price groups of an offer: the coin price, replaced by the jewel price when it has one.
    static void ShowPrice(const Services::CatalogItem& item,
                          const Engine::Ref<Engine::GameObject>& coinGroup,
                          const Engine::Ref<Engine::GameObject>& jewelGroup,
                          const Engine::Ref<Engine::Text>& coinText,
                          const Engine::Ref<Engine::Text>& jewelText);
    // Null-safe setters of the scene's optional objects.
    static void Active(const Engine::Ref<Engine::GameObject>& g, bool value);
    static void SetText(const Engine::Ref<Engine::Text>& t, const std::string& text);
};
