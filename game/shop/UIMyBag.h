#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/account/ItemDefine.h"
#include "game/core/UIBase.h"
#include "services/backend/BackendRecords.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
class CellViewTitle;
class MegaDealCard;
class ShopEnhancedScroller;

namespace Vantor::UI {

class CommonPopup;
class DriverLevelUp;

// The bag tab "bag": the list of held items by section, redrawn when it shows, every
// minute while it shows, after a change of language and when the account's inventory
// changes; a chosen item opens the popup of its category.
class UIMyBag : public UIBase {
public:
    Engine::Ref<CommonPopup> driverPopup;
    Engine::Ref<CommonPopup> ballPopup;
    Engine::Ref<CommonPopup> defaultballPopup;
    Engine::Ref<CommonPopup> avatarPopup;
    Engine::Ref<CommonPopup> golfteePopup;
    Engine::Ref<DriverLevelUp> driverlevelupPopup;
    Engine::Ref<ShopEnhancedScroller> bagScroller;
    Engine::Ref<MegaDealCard> subscribeCard;
    std::optional<Services::ItemInstance> selectitemInstance;
    float elapseTime = 0;
    float tickTime = 60;
    bool isInit = false;

    // The screen with its list and item popups under `parent` (the tab's root); registered
    // with the scene's interface manager when it has one.
    static UIMyBag* Build(Engine::World& world, Engine::GameObject* parent);
    // The scene's bag screen; none without one.
    static UIMyBag* Find();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void UpdateScreen(bool value) override;

    void UpdateTick();
    void OnUpdateBag() { UpdateTick(); }
    void OnClickSelectItem(const std::optional<Services::ItemInstance>& item);
    void OnSelectButtonClick();
    void OnClickComplete(bool bLoad);
    void OnClickDriverLevelUpComplete(bool bLoad);
    void OnChangedLanguage();
    void MyBagScrollInitPos() {}

    // Hand-offs from the other tabs: the list at a category's section, or a held item's
    // popup opened over it. False when the bag has no such section or item.
    bool ShowCategory(ItemDefine::ECategory category);
    bool SelectItem(const std::string& itemId);

    // A title row follows the language from now on (once per cell).
    void JoinChanged(CellViewTitle* title);

private:
    std::vector<Engine::Ref<CellViewTitle>> onChanged;
};

}  // namespace Vantor::UI
