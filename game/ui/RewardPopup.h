#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The picture and amount of a granted currency or item; a list of granted items
// is stepped through one per confirm, and the box closes after the last.
class RewardPopup : public UIPopup {
public:
    // One granted item: "GC" coins, "GJ" jewels, else a catalog class with its item id.
    struct Item {
        std::string ItemClass;
        std::string ItemId;
        std::optional<int> UsesIncrementedBy;
    };
    using ItemList = std::shared_ptr<std::vector<Item>>;
    static constexpr const char* CoinClass = "GC";
    static constexpr const char* JewelClass = "GJ";

    Engine::Ref<Engine::Image> itemImage;
    Engine::Ref<Engine::Text> amountText;
    // The coin picture, then the jewel picture.
    std::vector<std::string> currencySprites{"icon_coin", "icon_jewel"};
    // The caller's list; the box empties it when it closes.
    ItemList rewardItemList;
    int drawCount = 0;

    static RewardPopup* Build(Engine::World& world, Engine::GameObject* parent);

    // One reward by currency code or catalog item id; on an open box only the
    // picture and amount change.
    void Setup(const std::string& itemClass, const std::string& amount);
    // A list with one amount for all, or with the first item's own amount.
    void Setup(ItemList itemList, const std::string& amount);
    void Setup(ItemList itemList);
    void UpdateItem();
    // Steps to the next item, or closes the box after the last; one step a frame,
    // however many taps it brings.
    void OnConfirmButtonClick();
    void Hide(bool bAnimation) override;
    using UIPopup::Show;

private:
    std::string SpriteOf(const std::string& itemClass) const;
    void ShowAmount(const std::string& amount);
    void Close();
    int answeredFrame_ = -1;
};

}  // namespace Vantor::UI
