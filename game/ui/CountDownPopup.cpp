/*
 * Shows a large number and replays a punch of its scale at each Show. The base class is asked to
 * show or hide only when the displayed state really changes, while Play runs every time.
 */
#include "game/ui/CountDownPopup.h"

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/ui/HudWidgets.h"

namespace Vantor::UI {

void CountDownPopup::Show(bool bPlayAnim) {
    if (!IsDisplayed()) UIPopup::Show(bPlayAnim);
    Play();
}

void CountDownPopup::Show(bool bPlayAnim, const std::string& message) {
    // The text is set before the beat, so the punch plays on the new number.
    if (messageText) messageText->text = message;
    Show(bPlayAnim);
}

void CountDownPopup::Hide(bool bAnimation) {
    if (!IsDisplayed()) return;
    UIPopup::Hide(bAnimation);
}

void CountDownPopup::Play() {
    ++playCount;
    if (!messageText) return;
    Engine::Transform& t = messageText->transform();
    // The running beat is stopped and the scale put back to 1 first; otherwise a show in mid-punch
    // would start the next one from a stretched size.
    Engine::Tweens::Kill(messageText->gameObject(), false);
    t.SetLocalScale({1, 1, 1});
    Engine::Tweens::PunchScale(t, {0.4f, 0.4f, 0}, 0.4f, 4, 0.5f);
}

CountDownPopup* CountDownPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root =
        HudWidgets::Node(world, parent, "CountDown", {0.5f, 0.5f}, {0, 120}, {320, 320});
    HudWidgets::Picture(world, root, "Disc", "img_timer_fill", {0, 0}, {300, 300},
                        {0.118f, 0.165f, 0.22f, 0.55f});
    auto* popup = root->AddComponent<CountDownPopup>();
    popup->isForceHide = false;
    popup->messageText = HudWidgets::Label(world, root, "Number", {0, 0}, {300, 300}, 200,
                                           {1, 0.69f, 0.125f, 1}, true);
    return popup;
}

}  // namespace Vantor::UI
