/*
 * Builds a white cover with a picture and a name, and controls how long it stays up. Initialize
 * shows it only if a LoginManager exists whose bCheckServer is still false. Hide marks it as not
 * displayed at once, then Leave waits out the rest of ShownAtLeast, fades the group and ends in
 * the base Hide.
 */
#include "game/shop/CompanyPopup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/account/LoginManager.h"
#include "game/shop/ShopLayout.h"

namespace Vantor::UI {

namespace {

constexpr Engine::Color kNavy{0x1E / 255.f, 0x3A / 255.f, 0x5F / 255.f, 1};

}  // namespace

CompanyPopup* CompanyPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = ShopLayout::Fill(world, "CompanyPopup", parent);
    root->AddComponent<Engine::Image>()->color = Engine::Color::white();  // takes every tap
    auto* popup = root->AddComponent<CompanyPopup>();
    popup->isForceHide = false;
    popup->group = root->AddComponent<Engine::CanvasGroup>();
    ShopLayout::Picture(world, "Mark", root, {0, 120}, {420, 420}, "company_logo");
    Engine::Text* name = ShopLayout::Label(world, "Name", root, {0, -170}, {800, 120}, 88, kNavy);
    name->text = "VANTOR";
    name->fontStyle = Engine::Text::FontStyle::Bold;
    return popup;
}

void CompanyPopup::Initialize() {
    UIPopup::Initialize();
    const LoginManager* login = LoginManager::InstanceOrNull();
    if (login && !login->bCheckServer) Show(false);
}

void CompanyPopup::Show(bool bPlayAnim) {
    if (IsDisplayed()) return;
    // A Leave from an earlier Hide may still be waiting or fading. Both are stopped and the alpha
    // restored, or that Hide would finish on the popup being shown now.
    StopAllCoroutines();
    if (group) {
        Engine::Tweens::Kill(*group);
        group->SetAlpha(1);
    }
    UIPopup::Show(bPlayAnim);
    shownAt_ = world().time.unscaledTime;
}

void CompanyPopup::Hide(bool bAnimation) {
    if (!IsDisplayed() || !gameObject().activeInHierarchy()) {
        UIPopup::Hide(bAnimation);
        return;
    }
    SetDisplayed(false);
    // Shown at 10.0 and hidden at 10.3 leaves 0.5 seconds to wait; hidden at 11.5 gives -0.7,
    // which the max below turns into no wait.
    const double left = shownAt_ + ShownAtLeast - world().time.unscaledTime;
    StartCoroutine(Leave(static_cast<float>(std::max(0.0, left))));
}

Engine::Routine CompanyPopup::Leave(float wait) {
    if (wait > 0) co_await Engine::WaitForSecondsRealtime{wait};
    // The fade can outlast the popup, so its callback checks a Ref instead of using this.
    Engine::Ref<CompanyPopup> self(this);
    auto gone = [self] {
        if (self) self->UIPopup::Hide(false);
    };
    if (group)
        Engine::Tweens::Fade(*group, 0, FadeSeconds).OnComplete(gone);
    else
        gone();
}

}  // namespace Vantor::UI
