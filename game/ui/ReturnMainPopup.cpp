#include "game/ui/ReturnMainPopup.h"

#include "game/core/GameManager.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchConnection.h"
#include "game/texts/LanguageManager.h"

void ReturnMainPopup::Show(bool bPlayAnim) {
    auto* lm = LanguageManager::InstanceOrNull();
    message = lm ? lm->GetPopupText("RETURN_MAIN") : std::string();
    UIPopup::Show(bPlayAnim);
}

void ReturnMainPopup::Confirm() {
    Hide(false);
    const auto& connection = Vantor::MatchConnection::Of(world());
    if (connection.IsMultiPlay() || connection.IsAIPlay())
        MatchAccount::Of(world()).ReportAchievement("QuitGame", 1);
    if (auto* gm = Vantor::GameManager::Instance()) gm->ReturnToMainScene();
}
