/*
 * Draws a free box as ready or locked and collects its reward. Update calls UpdateTick at a fixed
 * interval, and that asks PlayerData whether the box is available and switches the child objects
 * to match, so the component keeps no state of its own besides the tick. A tap goes through
 * OnReceiveButtonClick and Send, and the reply comes back to a member handler that ends in
 * OnCompleteCommonGetRewardBox, where the new time and the reward are handed to PlayerData.
 * GetFirstFreeBoxTime takes the same path with another request kind and error style.
 */
#include "game/shop/FreeBox.h"

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/AccountScreens.h"
#include "game/account/BoxState.h"
#include "game/account/PlayerData.h"
#include "game/account/ReplyReader.h"
#include "game/account/RewardRequest.h"
#include "game/shop/BoxCountdown.h"
#include "game/shop/RewardBoxNotice.h"
#include "game/shop/ShopLayout.h"
#include "game/ui/UIPopup.h"

namespace {
constexpr int kSilver = 2;
// Alpha 128 of 255, about 0.5, for the box picture while it is locked.
constexpr float kHalfAlpha = 128.f / 255.f;
}  // namespace

// Minutes are not padded here: 3 hours and 5 minutes read "3h 5m".
std::string FreeBox::TimerText(std::chrono::milliseconds left) {
    const BoxCountdown c = BoxCountdown::Of(left);
    return Engine::Format("{0}h {1}m", c.hours, c.minutes);
}

// Redraws at once, so a box that was hidden for a while does not show an old time until the next
// tick.
void FreeBox::OnEnable() {
    UpdateTick();
}

void FreeBox::Start() {
    UpdateTick();
}

void FreeBox::Update() {
    elapseTime += world().time.deltaTime;
    if (elapseTime < tickTime) return;
    // The overshoot is dropped, so ticks can drift a little. The shown time does not drift with
    // them, because UpdateTick computes it from the clock.
    elapseTime = 0;
    UpdateTick();
}

void FreeBox::UpdateTick() {
    PlayerData& p = *PlayerData::Instance();
    const bool available = p.CheckFreeBox();
    if (gameObjectLock) gameObjectLock->SetActive(!available);
    if (gameObjectUnLock) gameObjectUnLock->SetActive(available);
    if (gameObjectCount) gameObjectCount->SetActive(available);
    if (imageUnLock) imageUnLock->SetAlpha(available ? 1 : kHalfAlpha);
    // Create leaves both animators unset, so the check skips them for a box built there.
    for (auto* animator : {animatorBox.Get(), animatorButton.Get()})
        if (animator) animator->SetEnabled(available);
    // The text is written just while the box is locked; when it is available the limit may lie in
    // the past and the lock object is hidden anyway.
    if (!available && textTimer)
        textTimer->text = TimerText(std::chrono::duration_cast<std::chrono::milliseconds>(
            p.limitDateTimeFreeBox - p.GetDateTime()));
}

// Without a signed-in back-end the tap does nothing. A box that is not available gives a notice
// and sends no request.
void FreeBox::OnReceiveButtonClick() {
    PlayerData& p = *PlayerData::Instance();
    if (!p.backend || !p.backend->IsSignedIn()) return;
    if (!p.CheckFreeBox()) {
        RewardBoxNotice::Show(noReceiveMsg);
        return;
    }
    Send("FreeBox", false, &FreeBox::OnCompleteGetRewardBox);
    AccountScreens::Of(world()).ShowWaitingPopup(false);
}

// Both requests differ in their kind, in whether a failure is retried, and in the handler. The
// handler is a member pointer, called when the reply arrives if the box still exists.
void FreeBox::Send(const char* kind, bool retry,
                   void (FreeBox::*handler)(const Services::CloudFunctionResult&)) {
    PlayerData& p = *PlayerData::Instance();
    auto r = RewardRequest(kind, "GetRewardBox");
    r.arguments->Set("Box", "FreeBox");
    r.arguments->Set("catalogversion", p.PlayfabCatalogVersion);
    r.style = retry ? PlayerData::ErrorStyle::ReportAndRetry : PlayerData::ErrorStyle::ReportOnly;
    Engine::Ref<FreeBox> self(this);
    r.onResult = [self, handler](const Services::CloudFunctionResult& reply) {
        if (FreeBox* b = self.Get()) (b->*handler)(reply);
    };
    p.SendCloudFunction(std::move(r));
}

// The waiting popup opened by the tap is taken down after success and error alike; otherwise a
// failed request would leave it up.
void FreeBox::OnCompleteGetRewardBox(const Services::CloudFunctionResult& result) {
    if (result.error)
        world().log.Error("OnCompleteGetRewardBox : " + result.error->stackTrace);
    else
        OnCompleteCommonGetRewardBox(result);
    AccountScreens::Of(world()).HideWaitingPopup(false);
}

// Asks for the box's first time unless PlayerData already has it marked as initialised. No waiting
// popup is shown, so the reply handler has none to hide.
void FreeBox::GetFirstFreeBoxTime() {
    if (PlayerData::Instance()->isInitFreeBoxUpdateTime) return;
    Send("FreeBoxFirst", true, &FreeBox::OnCompleteGetFirstFreeBoxTime);
    world().log.Info("GetFirstFreeBoxTime");
}

void FreeBox::OnCompleteGetFirstFreeBoxTime(const Services::CloudFunctionResult& result) {
    if (result.error) {
        world().log.Error("OnCompleteGetFirstFreeBoxTime : " + result.error->stackTrace);
        return;
    }
    OnCompleteCommonGetRewardBox(result);
}

// Shared by both replies, and ignores one whose action is not "FreeBox". Ok and ErrorTime both may
// bring an update time, which is stored first, so a refusal still corrects the countdown. Only Ok
// goes on to the reward; after ErrorTime the picture follows at the next tick.
void FreeBox::OnCompleteCommonGetRewardBox(const Services::CloudFunctionResult& result) {
    PlayerData& p = *PlayerData::Instance();
    ReplyReader reader = ReplyReader::FromText(result.functionResult);
    if (reader.Text("action") != "FreeBox") return;
    const std::string word = reader.Text("result");
    if (word != ResultWords::Ok && word != ResultWords::ErrorTime) return;
    if (auto echo = UserDataEcho::Read(reader.Root()["userData"]))
        if (auto t = echo->Value("FreeBox-UpdateTime")) p.SetFreeBoxUpdateTime(*t);
    if (word != ResultWords::Ok) return;
    p.ApplyRewardGrantData(reader.Root()["rewardbox"], kSilver);
    UpdateTick();
}

FreeBox* FreeBox::Create(Engine::World& world, Engine::GameObject* parent, Engine::Vector2 at) {
    using L = ShopLayout;
    Engine::GameObject* root = L::Object(world, "FreeBox", parent, at, {300, 300});
    root->AddComponent<Engine::Image>()->sprite = "panel_card";
    auto* box = root->AddComponent<FreeBox>();
    Engine::Ref<FreeBox> self(box);
    root->AddComponent<Engine::Button>()->onClick.Add([self] {
        if (FreeBox* b = self.Get()) b->OnReceiveButtonClick();
    });
    L::Label(world, "Title", root, {0, 118}, {280, 50}, 34)->text =
        Vantor::UI::UIPopup::UIText("FREE_BOX");
    box->imageUnLock = L::Picture(world, "Box", root, {0, 10}, {170, 170}, "box_rare");
    Engine::GameObject* lock = L::Object(world, "Lock", root, {0, -100}, {280, 60});
    box->textTimer = L::Label(world, "Timer", lock, {0, 0}, {280, 60}, 36);
    box->textTimer->fontStyle = Engine::Text::FontStyle::Bold;
    box->gameObjectLock = lock;
    Engine::GameObject* unlock = L::Object(world, "UnLock", root, {0, -100}, {280, 60});
    L::Label(world, "Ready", unlock, {0, 0}, {280, 60}, 36, L::TextDark)->text =
        Vantor::UI::UIPopup::UIText("BTN_OPEN");
    box->gameObjectUnLock = unlock;
    // Has no picture or text of its own; UpdateTick can switch it like the other parts without a
    // visible change.
    box->gameObjectCount = L::Object(world, "Count", root, {0, 0}, {10, 10});
    return box;
}
