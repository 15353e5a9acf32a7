#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/account/PlayerData.h"
#include "game/account/ReplyReader.h"
#include "game/ui/UIPopup.h"
#include "services/backend/BackendRecords.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine
class CommonCard;

namespace Vantor::UI {

// The shop item popup: one catalog item in detail (category, name in its grade colour,
// frames, picture, count, stats in two columns, price) with buying it for coins or jewels,
// using or deselecting it, and upgrading a held driver. Purchases and upgrades are the
// back-end's: the popup only shows what the reply says.
class CommonPopup : public UIPopup {
public:
    using CatalogItem = Services::CatalogItem;
    using CloudResult = PlayerData::CloudResult;

    Engine::Ref<Engine::Text> textTitle;
    Engine::Ref<Engine::Text> textGrade;
    std::vector<Engine::Ref<Engine::GameObject>> gameObjectsBGGrade;
    std::vector<Engine::Ref<Engine::GameObject>> gameObjectsEffectGrade;
    Engine::Ref<Engine::Text> textSellCount;
    Engine::Ref<Engine::Image> imageItem;
    Engine::Ref<Engine::GameObject> gameObjectNew;
    Engine::Ref<Engine::GameObject> gameObjectUpgradeGroup;
    Engine::Ref<Engine::Image> imageUpgradeCountBar;
    Engine::Ref<Engine::Text> textUpgradeCountBar;
    Engine::Ref<Engine::Text> textLevel;
    Engine::Ref<Engine::Text> textUpgradeONCoin;
    Engine::Ref<Engine::Text> textUpgradeOFFCoin;
    Engine::Ref<Engine::Text> textDescKey;
    Engine::Ref<Engine::Text> textDescValue;
    Engine::Ref<Engine::GameObject> gameObjectCoin;
    Engine::Ref<Engine::GameObject> gameObjectJewelry;
    Engine::Ref<Engine::Text> textPriceCoin;
    Engine::Ref<Engine::Text> textPriceJewelry;
    Engine::Ref<Engine::GameObject> buttonUpgradeON;
    Engine::Ref<Engine::GameObject> buttonUpgradeOFF;
    Engine::Ref<Engine::GameObject> buttonUse;
    Engine::Ref<Engine::GameObject> buttonConfirm;
    Engine::Ref<Engine::GameObject> buttonBuy;
    Engine::Ref<Engine::GameObject> gameObjectCloseEffect;
    Engine::Ref<Engine::GameObject> gameObjectUpgradeEffect;
    Engine::Ref<UIPopup> uIBuyPopup;
    Engine::Ref<UIPopup> uICoinNotEnoughPopup;
    Engine::Ref<UIPopup> uIJewelryNotEnoughPopup;
    Engine::Ref<UIPopup> uIPurchasedPopup;
    Engine::Ref<Engine::GameObject> upgradePopup;
    Engine::Ref<Engine::GameObject> upgradePopupText1;
    Engine::Ref<Engine::GameObject> upgradePopupText2;
    std::string select_strKey;
    std::optional<CatalogItem> select_bundledItem;
    std::optional<CatalogItem> select_catalogItem;
    Engine::Ref<CommonCard> select_commonCard;
    std::function<void(bool)> onActionComplete;
    std::function<void(bool)> onUpgradeComplete;
    std::optional<CatalogItem> purchasingItem;  // the item of the purchase in flight
    double packetTime = 0;
    bool isTick = false;
    float elapseTime = 0;
    float tickTime = 60;
    std::vector<std::string> listDesc{"WIND", "DISTANCE", "CONCENTRATION", "COINBONUS",
                                      "TIME", "BACKSPIN", "BUNKERIGNORE"};
    std::vector<std::string> listDescView = listDesc;
    std::vector<std::string> listDescValue{"{0} %",   "{0} %", "{0} %", "{0} %",
                                           "{0} SEC", "{0} %", "{0} %"};
    bool isNotUpgrade = false;
    float notUpgradeTime = 0;

    // The popup with its look and its confirmation, not-enough and purchased boxes, hidden.
    template <class Popup>
    static Popup* Build(Engine::World& world, Engine::GameObject* parent, const char* name) {
        Engine::GameObject* root = Root(world, parent, name);
        auto* popup = root->AddComponent<Popup>();
        static_cast<CommonPopup*>(popup)->Wire(world, root);
        return popup;
    }

    void Update() override;

    virtual void OnClickClose();
    virtual void OnClickBuy();
    virtual void OnClickBuyOK();
    virtual void OnCompleteBuyShopEvaluateRandom(const CloudResult& reply);
    virtual void OnClickUse();
    virtual void OnClickConfirm() { OnClickClose(); }
    virtual void OnClickUpgrade();
    virtual void OnClickNotUpgrade();
    virtual void OnCompleteItemUpgrade(const CloudResult& reply);
    virtual void OnClickDeselect(const std::string& strType);
    virtual void Show(const CatalogItem* bundledItem, const CatalogItem* catalogItem,
                      const std::string& strKey, CommonCard* commonCard,
                      std::function<void(bool)> actionComplete,
                      std::function<void(bool)> upgradeAction);
    using UIPopup::Show;
    virtual std::string GetDiscountItemID(const std::string& strItemID);
    virtual void UpdateTimer();
    virtual void UpdateTick();
    void SetHideParentPopup() { OnClickClose(); }

protected:
    static Engine::GameObject* Root(Engine::World& world, Engine::GameObject* parent,
                                    const char* name);
    virtual void Wire(Engine::World& world, Engine::GameObject* root);
    // Shows a not-enough box whose confirm runs `onConfirm`.
    void ShowLack(const Engine::Ref<UIPopup>& box, bool animate, std::function<void()> onConfirm);
    // The seconds since the last request was sent, as the shop's log lines give them.
    std::string SinceSent() const;
    // The shop's reply convention: the time since sending is logged; a script error is logged
    // with its stack trace and hides the busy popup (nothing is read); otherwise the "data"
    // record of an "ok" reply, an empty one of any other.
    std::optional<ReplyReader> ReadReply(const CloudResult& reply, const char* handler);
    // Opens the not-enough popup of "Lack of jewelry" or "Lack of coin"; false for other words.
    bool ShowLackWord(const std::string& word);
    void ShowBusy();
    void HideBusy();
    // The shop's error convention: the time since sending, the service's report, no retry.
    PlayerData::CloudRequest Request(const std::string& function);
    // The back-end's item purchase of `item` at its price (jewels when it has a jewel price),
    // then the inventory read; the hooks see each purchased item and the read's end.
    void SendPurchaseItem(const CatalogItem& item);
    virtual void OnPurchasedInstance(const Services::ItemInstance& instance) { (void)instance; }
    virtual void OnPurchaseInventory() {}
    void OnPurchaseItemError(const Services::BackendError& error);
    ItemDefine::ECategory Category() const;
    const Services::ItemInstance* Held() const;
};

}  // namespace Vantor::UI
