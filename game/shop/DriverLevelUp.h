#pragma once
#include <string>

#include "game/shop/CommonPopup.h"

namespace Vantor::UI {

// What a driver upgrade did: the old and new level, the copies bar before the upgrade, a
// gauge filling to the new level's progress and the distance gained.
class DriverLevelUp : public CommonPopup {
public:
    Engine::Ref<Engine::Image> imagePreviousUpgradeCountBar;
    Engine::Ref<Engine::Text> textPreviousUpgradeCountBar;
    Engine::Ref<Engine::Text> textPreviousLevel;
    Engine::Ref<Engine::Image> imageGageHandle;
    float gageDuration = 1;
    Engine::Ref<Engine::Text> textDescLevel;
    Engine::Ref<Engine::Text> textDistanceMin;
    Engine::Ref<Engine::Text> textDistanceMax;
    Engine::Ref<Engine::Text> textDistanceGap;
    std::string maxLevelSentence = "MAX UPGRADE";
    float fillAmountendValue = 0;

    void Show(const CatalogItem* bundledItem, const CatalogItem* catalogItem,
              const std::string& strKey, CommonCard* commonCard,
              std::function<void(bool)> actionComplete,
              std::function<void(bool)> upgradeAction) override;
    using CommonPopup::Show;
    void StartGage();
    void Update() override;
    bool IsGageRunning() const { return gageRunning; }

protected:
    void Wire(Engine::World& world, Engine::GameObject* root) override;

private:
    bool gageRunning = false;
    float gageElapsed = 0;
};

}  // namespace Vantor::UI
