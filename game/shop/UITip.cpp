#include "game/shop/UITip.h"

#include "engine/scene/World.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/texts/LanguageManager.h"

namespace Vantor::UI {

void UITip::OnEnable() { Pick(); }

void UITip::Start() {
    if (text && text->text.empty()) Pick();
}

void UITip::Pick() {
    if (!text) return;
    int n = world().random.Range(1, TipCount + 1);  // the upper bound is not drawn
    auto* language = LanguageManager::InstanceOrNull();
    text->text = language ? language->GetPopupText(Engine::Format("TIP_{0}", n)) : std::string();
}

}  // namespace Vantor::UI
