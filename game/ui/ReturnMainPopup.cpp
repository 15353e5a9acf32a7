#include "game/ui/ReturnMainPopup.h"

#include "game/core/GameManager.h"
#include "game/core/MatchAccountSeam.h"
#include "game/net/NetworkManager.h"
#include "game/texts/LanguageManager.h"

void ReturnMainPopup::Show(bool bPlayAnim) {
    auto* lm = LanguageManager::InstanceOrNull();
    message = lm ? lm->GetPopupText("RETURN_MAIN") : std::string();
    UIPopup::Show(bPlayAnim);
}

void ReturnMainPopup::Confirm() {
    Hide(false);
    auto* net = Vantor::NetworkManager::Instance();
    if (net && (net->IsMultiPlay() || net->IsAIPlay()))
        MatchAccountSeam::Get(world()).ReportAchievement("QuitGame", 1);
    if (auto* gm = Vantor::GameManager::Instance()) gm->ReturnToMainScene();
}
