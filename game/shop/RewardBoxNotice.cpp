/*
 * Looks up the scene's notice popup through InterfaceManager and passes it the key, doing nothing
 * when a link is absent.
 */
#include "game/shop/RewardBoxNotice.h"

#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"

void RewardBoxNotice::Show(const std::string& textKey) {
    if (textKey.empty()) return;
    if (auto* im = Vantor::InterfaceManager::InstanceOrNull())
        if (auto* notice = im->GetPopupComponent<Vantor::UI::NoticePopup>())
            notice->ShowUIText(textKey);
}
