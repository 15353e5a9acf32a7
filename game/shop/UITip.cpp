#include "game/shop/UITip.h"

#include <random>

#include "engine/scene/World.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/texts/LanguageManager.h"

namespace Vantor::UI {

void UITip::OnEnable() {
    if (text) Pick(world().random.Range(1, TipCount + 1));  // the upper bound is not drawn
}

void UITip::Start() {
    // The first tip of a label set up after its enable comes from a source of its own: the
    // World's draws stay those the games after the menu are dealt.
    if (!text || !text->text.empty()) return;
    std::random_device device;
    Pick(std::uniform_int_distribution<int>(1, TipCount)(device));
}

void UITip::Pick(int n) {
    auto* language = LanguageManager::InstanceOrNull();
    text->text = language ? language->GetPopupText(Engine::Format("TIP_{0}", n)) : std::string();
}

}  // namespace Vantor::UI
