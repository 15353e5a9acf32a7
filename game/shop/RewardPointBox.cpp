/*
 * Shows one reward box that opens when enough points are gathered and a waiting time has passed,
 * and claims its reward from the server. UpdateTick redraws everything from PlayerData, on
 * enabling, on start and then at a fixed interval. A tap goes through OnReceiveButtonClick to
 * Send, and the reply comes back to OnCompleteGetRewardBox, which writes the new values into
 * PlayerData before redrawing. The widget keeps no copy of points or time, so PlayerData has to be
 * updated first for a redraw to show a change.
 */
#include "game/shop/RewardPointBox.h"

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

namespace {
constexpr int kGold = 3;
constexpr float kHalfAlpha = 128.f / 255.f;

// A box without this animator is accepted, and the call then does nothing.
void Animate(Engine::Ref<Engine::Animator>& animator, bool on) {
    if (animator) animator->SetEnabled(on);
}
}  // namespace

std::string RewardPointBox::TimerText(std::chrono::milliseconds left) {
    const BoxCountdown c = BoxCountdown::Of(left);
    return Engine::Format("{0}H {1}M", c.hours, c.minutes);
}

void RewardPointBox::OnEnable() {
    UpdateTick();
}

void RewardPointBox::Start() {
    UpdateTick();
}

// Time is gathered until tickTime is reached, so the texts aren't rebuilt each frame. The counter
// restarts from zero and drops any overshoot, so the gap between redraws is never shorter than
// tickTime.
void RewardPointBox::Update() {
    elapseTime += world().time.deltaTime;
    if (elapseTime < tickTime) return;
    elapseTime = 0;
    UpdateTick();
}

void RewardPointBox::UpdateTick() {
    PlayerData& p = *PlayerData::Instance();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        p.rewardPointBoxUpdateTime - p.GetDateTime());
    // The cast to milliseconds truncates, so a remainder under one millisecond already counts as
    // over, as does a time in the past.
    const bool waiting = left.count() > 0;
    if (waiting) {
        if (textTimer) textTimer->text = TimerText(left);
        if (imageUnLock) imageUnLock->SetAlpha(kHalfAlpha);
    } else {
        if (textTimer) textTimer->text = "REWARD BOX";
        if (imageUnLock) imageUnLock->SetAlpha(1);
    }
    if (gameObjectLock) gameObjectLock->SetActive(waiting);
    if (gameObjectCount) gameObjectCount->SetActive(!waiting);
    if (textCount)
        textCount->text = Engine::Format(countFormat, p.RewardPoint, PlayerData::RewardPointMax);
    if (imageGage)
        imageGage->SetFillAmount(static_cast<float>(p.RewardPoint) / PlayerData::RewardPointMax);
    // The animators depend on the points alone, so they also run while the timer is still counting
    // down.
    const bool full = p.RewardPoint >= PlayerData::RewardPointMax;
    Animate(animatorBox, full);
    Animate(animatorButton, full);
}

// Without a signed-in backend the tap is ignored silently. Otherwise both the points and the time
// must allow a claim before a request goes out.
void RewardPointBox::OnReceiveButtonClick() {
    PlayerData& p = *PlayerData::Instance();
    if (!p.backend || !p.backend->IsSignedIn()) return;
    if (p.IsRewardPointBox() && p.IsRewardPointBoxTime()) {
        Send();
        AccountScreens::Of(world()).ShowWaitingPopup(false);
        return;
    }
    // Missing points take precedence: the time message appears only when the points suffice, and
    // the count message appears even if the timer is running too.
    RewardBoxNotice::Show(p.IsRewardPointBox() ? noReceiveMsgTime : noReceiveMsgCount);
}

void RewardPointBox::Send() {
    PlayerData& p = *PlayerData::Instance();
    auto r = RewardRequest("GetRewardBox_0115", "GetRewardBox_0115");
    r.arguments->Set("Box", "RewardPointBox");
    r.arguments->Set("catalogversion", p.PlayfabCatalogVersion);
    // The reply or a retry may arrive after this widget is destroyed, so both callbacks go through
    // a Ref and do nothing once it is gone.
    Engine::Ref<RewardPointBox> self(this);
    r.onResult = [self](const Services::CloudFunctionResult& reply) {
        if (RewardPointBox* b = self.Get()) b->OnCompleteGetRewardBox(reply);
    };
    // A retry goes out with the catalog version of that moment.
    r.resend = [self] {
        if (RewardPointBox* b = self.Get()) b->Send();
    };
    p.SendCloudFunction(std::move(r));
}

void RewardPointBox::OnCompleteGetRewardBox(const Services::CloudFunctionResult& result) {
    PlayerData& p = *PlayerData::Instance();
    if (result.error) {
        world().log.Error("OnCompleteGetRewardBox : " + result.error->stackTrace);
    } else {
        ReplyReader reader = ReplyReader::FromText(result.functionResult);
        // Data changes only when the reply reports success and names this action. Any other reply
        // leaves points and time as they were.
        if (reader.Text("result") == ResultWords::Ok && reader.Text("action") == "RewardPointBox") {
            // The echoed user data is optional, and so is each value in it; an absent one leaves
            // the stored value untouched. The grant below is applied either way.
            if (auto echo = UserDataEcho::Read(reader.Root()["userData"])) {
                if (auto v = echo->Value("RewardPointBox")) p.SetRewardPointBox(*v);
                if (auto v = echo->Value("RewardPointBox-UpdateTime"))
                    p.SetRewardPointBoxUpdateTime(*v);
            }
            p.ApplyRewardGrantData(reader.Root()["rewardbox"], kGold);
            // Redrawing here shows the new points and timer at once instead of at the next tick.
            UpdateTick();
        }
    }
    // Reached on success, on error and on an unexpected reply alike, since the waiting popup
    // opened by the tap would otherwise stay up.
    AccountScreens::Of(world()).HideWaitingPopup(false);
}

RewardPointBox* RewardPointBox::Create(Engine::World& world, Engine::GameObject* parent,
                                       Engine::Vector2 at) {
    using L = ShopLayout;
    Engine::GameObject* root = L::Object(world, "RewardPointBox", parent, at, {300, 300});
    root->AddComponent<Engine::Image>()->sprite = "panel_card";
    auto* box = root->AddComponent<RewardPointBox>();
    Engine::Ref<RewardPointBox> self(box);
    root->AddComponent<Engine::Button>()->onClick.Add([self] {
        if (RewardPointBox* b = self.Get()) b->OnReceiveButtonClick();
    });
    box->imageUnLock = L::Picture(world, "Box", root, {0, 40}, {170, 170}, "box_epic");
    box->textTimer = L::Label(world, "Timer", root, {0, -70}, {280, 50}, 34);
    box->textTimer->fontStyle = Engine::Text::FontStyle::Bold;
    Engine::GameObject* lock = L::Object(world, "Lock", root, {0, 0}, {300, 300});
    L::Picture(world, "Shade", lock, {0, 40}, {170, 170}, "panel_dark")->SetAlpha(0.25f);
    box->gameObjectLock = lock;
    // Lock and Count are switched in opposition by UpdateTick, so one of the two is active at a
    // time.
    box->gameObjectCount = L::Object(world, "Count", root, {0, 0}, {300, 300});
    L::Picture(world, "GageBack", root, {0, -118}, {260, 36}, "panel_dark");
    // The gauge is 8 units smaller than its backing in both directions, leaving a border of 4 on
    // each side. It must be of the filled type for the fill amount set in UpdateTick to show.
    box->imageGage = L::Picture(world, "Gage", root, {0, -118}, {252, 28}, "btn_warning");
    box->imageGage->preserveAspect = false;
    box->imageGage->type = Engine::Image::Type::Filled;
    box->imageGage->fillMethod = Engine::Image::FillMethod::Horizontal;
    box->textCount =
        L::Label(world, "Points", root, {0, -118}, {260, 36}, 28, Engine::Color::white());
    return box;
}
