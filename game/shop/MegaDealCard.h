#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/account/PlayfabIAP.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine
namespace Vantor::UI {
class UIPopup;
}
class MegaDealPopup;

// A store pack sold for real money: its items in a row of slots, the store's price, and a
// buy button shown only while the pack can still be bought. A completed purchase is counted
// against the pack's cap, the inventory is read again and the purchased popup shows.
class MegaDealCard : public Engine::Component {
public:
    // Which of the account's "bought already" flags the card keeps.
    enum class MegaPopup { MeagaDeal = 0, NewBie1 = 1, NewBie2 = 2 };

    MegaPopup megaPopup = MegaPopup::MeagaDeal;
    std::string buyKeyGoogle;           // shop key of the pack sold
    std::vector<std::string> listKeys;  // shop keys of the slots' items
    std::vector<Engine::Ref<Engine::GameObject>> listCards;
    std::vector<Engine::Ref<Engine::Text>> textTitles;
    std::vector<Engine::Ref<Engine::Image>> imageIcons;
    std::vector<Engine::Ref<Engine::Text>> textCounts;
    Engine::Ref<Engine::GameObject> buttonBuy;
    Engine::Ref<Engine::Text> textPrice;
    Engine::Ref<MegaDealPopup> megaDealPopup;
    // The busy popup while a purchase runs; none: the scene's own busy popup.
    Engine::Ref<Vantor::UI::UIPopup> uIWaitingPopup;
    Engine::Ref<Vantor::UI::UIPopup> uIPurchasedPopup;

    // The card with its title, `slots` slots, price and buttons, under `parent`.
    static MegaDealCard* Build(Engine::World& world, Engine::GameObject* parent,
                               const std::string& title, size_t slots);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void Show();
    void UpdateBuyButton();
    bool CheckProduct() const;
    std::string GetProduct() const;
    void OnClickBuy();
    bool OnClickBuyInapp();
    void OnClickPopup();

private:
    void Subscribe();
    void Unsubscribe();
    void PurchaseCompleted(const PlayfabIAP::Product* product, const PlayfabIAP::CatalogItem* item);
    void OnPurchaseFailed(const PlayfabIAP::Product* product);
    void OnSuccessEnd();
    void OnCompleteGetUserInventory(const Services::InventoryResult& result);
    void ShowWaiting();
    void HideWaiting();
    std::string Describe(const char* what, const PlayfabIAP::Product* product) const;

    int completedId_ = 0, failedId_ = 0, deferredId_ = 0;
    bool refusedAtOnce_ = false;  // the service refused inside Purchase
};
