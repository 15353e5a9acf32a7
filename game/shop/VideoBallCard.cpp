/*
 * A shop card that trades a watched video for one ball pack. A click starts the video; its
 * callback draws a ball into `c`, the back-end is asked to grant that ball, and the reply is
 * applied to the account before the card flips to its countdown. Update then rewrites the
 * countdown for as long as that side shows. Callbacks hold an Engine::Ref to the card and test it
 * first, because the card may be gone by the time they run.
 */
#include "game/shop/VideoBallCard.h"

#include <chrono>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/IronSourceManager.h"
#include "game/account/AccountScreens.h"
#include "game/account/ReplyReader.h"
#include "game/shop/CommonCard.h"
#include "game/shop/ShopLayout.h"
#include "game/shop/ShopMessageBox.h"
#include "game/shop/UIShop.h"

VideoBallCard* VideoBallCard::Build(Engine::World& world, Engine::GameObject* parent, float x,
                                    float y, Vantor::UI::UIShop* shop) {
    using L = ShopLayout;
    Engine::GameObject* root = L::Object(world, "VideoBallCard", parent, {x, y}, {300, 350});
    auto* card = root->AddComponent<VideoBallCard>();
    card->uIShop = shop;
    Engine::Ref<VideoBallCard> self(card);
    L::Picture(world, "Back", root, {0, 0}, {300, 350}, "panel_card");
    L::Label(world, "Title", root, {0, 148}, {280, 40}, 30)->text =
        ShopMessageBox::Caption("FREE_SHOP_BALL");
    L::Picture(world, "Ball", root, {0, 22}, {180, 180}, "card_back");
    Engine::GameObject* watch = L::Button(
        world, "Watch", root, {0, -130}, {240, 80}, "btn_confirm",
        [self] {
            if (self) self->GetVideoBallButton();
        },
        ShopMessageBox::Caption("FREE"));
    Engine::GameObject* used = L::Object(world, "Used", root, {0, -130}, {240, 80});
    L::Picture(world, "Back", used, {0, 0}, {240, 80}, "popup_button");
    card->timerText = L::Label(world, "Timer", used, {0, 0}, {230, 70}, 32, Engine::Color::white());
    // The order is a rule: ActiveVideoButton and Update take index 0 as the watch button and index
    // 1 as the countdown. Both must be in before the call below, which does nothing with fewer
    // than two.
    card->buttons = {watch, used};
    card->ActiveVideoButton(!PlayerData::Instance()->isShopReward);
    return card;
}

void VideoBallCard::ActiveVideoButton(bool available) {
    if (buttons.size() < 2) return;
    if (buttons[0]) buttons[0]->SetActive(available);
    if (buttons[1]) buttons[1]->SetActive(!available);
}

void VideoBallCard::GetVideoBallButton() {
    Engine::Ref<VideoBallCard> self(this);
    IronSourceManager::Instance()->ShowReward([self] {
        if (self) self->CompleteVideoBall(true);
    });
}

void VideoBallCard::CompleteVideoBall(bool) {
    if (!uIShop) return;
    const auto& cards = uIShop->listBallCard;
    const int n = static_cast<int>(cards.size());
    // The first card is never drawn; it takes two cards to draw one.
    if (n < 2) return;
    // The upper bound is not drawn, so five cards give an index from 1 to 4.
    CommonCard* card = cards[static_cast<size_t>(world().random.Range(1, n))].Get();
    if (!card || !card->catalogItem) return;
    // A copy, so the ball asked for stays the same whatever the shop's card shows later.
    c = *card->catalogItem;
    VideoRewardNetwork();
}

void VideoBallCard::VideoRewardNetwork() {
    if (!c) return;
    world().log.Info("Video RewardNetwork : VIDEO-" + c->itemId);
    // Stays up for the whole request; CompleteVideoReward takes it down before it looks at the
    // reply, so an error reply does not leave it standing.
    AccountScreens::Of(world()).ShowWaitingPopup(true);
    PlayerData& p = *PlayerData::Instance();
    PlayerData::CloudRequest r;
    r.kind = "VideoRewardBall";
    r.functionName = "VideoRewardBall";
    r.arguments = Engine::JsonValue::MakeObject();
    r.arguments->Set("index", c->itemId);
    r.arguments->Set("CatalogVersion", p.PlayfabCatalogVersion);
    r.generateEvent = true;
    // Reported and asked again every second for the same ball until it answers.
    r.style = PlayerData::ErrorStyle::ReportAndRetry;
    Engine::Ref<VideoBallCard> self(this);
    r.onResult = [self](const PlayerData::CloudResult& reply) {
        if (self) self->CompleteVideoReward(reply);
    };
    p.SendCloudFunction(std::move(r));
}

void VideoBallCard::CompleteVideoReward(const PlayerData::CloudResult& reply) {
    AccountScreens::Of(world()).HideWaitingPopup(false);
    if (reply.error) {
        world().log.Error("OnComplete : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    PlayerData& p = *PlayerData::Instance();
    d = RewardGrantData::Read(reader.Root()["rewardbox"]);
    p.ApplyRewardGrantData(reader.Root()["rewardbox"], 1);
    if (uIShop) uIShop->ActiveVideoButton(false);
    // The shop and the card each keep their own buttons, so both have to be switched to the taken
    // state.
    ActiveVideoButton(false);
    p.ShopVideoReward();
}

void VideoBallCard::Update() {
    if (buttons.size() < 2 || !buttons[1] || !buttons[1]->activeSelf() || !timerText) return;
    PlayerData& p = *PlayerData::Instance();
    if (!p.isShopReward) return;
    using namespace std::chrono;
    // The account's clock is used when one is set, otherwise the device's own.
    const auto now = p.utcNow ? p.utcNow() : system_clock::now();
    const auto span = duration_cast<seconds>(p.shopInitTime - now);
    // The remainder drops whole days, leaving less than 24 hours: 90061 seconds become 3661, shown
    // as "1:1:1", since the parts are not padded with zeros.
    const long total = static_cast<long>(span.count() % (24 * 3600));
    timerText->text = std::to_string(total / 3600) + ":" + std::to_string(total / 60 % 60) + ":" +
                      std::to_string(total % 60);
}
