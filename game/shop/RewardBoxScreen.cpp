/*
 * Runs the full-screen opening of a reward box. Draw finds the registered screen and OnDrawScreen
 * turns the item ids into cards, fades the room in and lands the box; then a tap brings out one
 * card at a time, the last id first. When none are left, one tap shows the result list and the
 * next closes the screen and runs the caller's callback. Delayed steps are chained with After,
 * while the background fade and the count-up advance in Update. The steps share itemCount, which
 * is both the number of cards left and the index of the card being shown, and flags such as
 * isBoxOpend that turn taps away.
 */
#include "game/shop/RewardBoxScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/World.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/account/AccountScreens.h"
#include "game/account/InventoryArchive.h"
#include "game/account/ItemDefine.h"
#include "game/account/PlayerData.h"
#include "game/account/ReplyReader.h"
#include "game/account/RewardScreens.h"
#include "game/core/SoundManager.h"
#include "game/shop/CardList.h"
#include "game/shop/RewardBox.h"
#include "game/shop/ShopLayout.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIPopup.h"

namespace Vantor::UI {

namespace {

using Category = ItemDefine::ECategory;

// Falls back to the name passed in when there is no language manager or it has no text for the
// item.
std::string DisplayName(const std::string& name, Category category) {
    if (auto* lm = LanguageManager::InstanceOrNull()) {
        std::string text = lm->GetItemDisplayName(name, category);
        if (!text.empty()) return text;
    }
    return name;
}

void Show(Engine::Ref<Engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

void ShowImage(Engine::Ref<Engine::Image>& image, bool on) {
    if (image) image->gameObject().SetActive(on);
}

}  // namespace

// Gathers what a card shows from the catalog, the account and the inventory. An id the catalog
// does not know still gives a card, with default values, so cardInfos keeps the length and order
// of the item list.
RewardBoxScreen::CardInfo RewardBoxScreen::MakeCardInfo(const std::string& id) const {
    CardInfo info;
    const PlayerData& p = *PlayerData::Instance();
    const Services::CatalogItem* item = p.GetCatalog(id);
    if (!item) return info;
    if (item->itemClass == ItemDefine::CLASS_CURRENCY) {
        const auto* coins = item->bundle ? &item->bundle->bundledVirtualCurrencies : nullptr;
        // "GC" among the bundled currencies makes it coins; any other currency item, even one
        // without a bundle, is shown as jewels.
        const bool coin = coins && coins->count("GC");
        info.type = coin ? EItemType::Coin : EItemType::Jewelry;
        info.icon = coin ? coinSprite : jewelrySprite;
        if (coins)
            if (auto it = coins->find(coin ? "GC" : "GJ"); it != coins->end())
                info.amount = it->second;
        // The account's balance, which the count-up under the card runs to; the amount won is
        // shown apart, as "X{0}".
        info.maxCount = coin ? p.Coin : p.Jewelry;
        info.itemName = DisplayName(coin ? "COIN" : "JEWEL", Category::currency);
        return info;
    }
    // A bundle is described by its first item: that one gives the name, grade, picture and
    // category, while the amount is the number of entries. A bundle with five entries reads "X5";
    // an item without a bundle describes itself and counts 1.
    const Category category = InventoryArchive::GetItemCategory(item->itemClass);
    const std::string inner =
        item->bundle && !item->bundle->bundledItems.empty() ? item->bundle->bundledItems[0] : id;
    const Services::CatalogItem* innerItem = p.GetCatalog(inner);
    info.gradeColor = p.GetCatalogCustomDataGradeColor(inner);
    const Category innerCategory =
        innerItem ? InventoryArchive::GetItemCategory(innerItem->itemClass) : category;
    info.itemName = DisplayName(innerItem ? innerItem->displayName : inner, innerCategory);
    info.itemRank = p.GetCatalogCustomDataGradeString(inner);
    info.amount = item->bundle ? static_cast<int>(item->bundle->bundledItems.size()) : 1;
    info.icon = p.GetCatalogCustomData(inner, "imagename").value_or("");
    const Services::ItemInstance* held =
        InventoryArchive::Instance()->GetItem(innerCategory, inner);
    // An item the player does not hold counts 0, and so does one held without a number of uses.
    info.remainingUsed = held ? held->remainingUses.value_or(0) : 0;
    if (innerCategory == Category::ball) info.type = EItemType::Ball;
    // A driver not held yet, or held without a readable "ul" value, is at level 1. The level then
    // names the catalog entry to read: level 3 looks up "ulcount-3". A missing or unreadable entry
    // gives 0, which SetCountText tests before dividing by it.
    if (innerCategory == Category::driver) {
        info.type = EItemType::Driver;
        info.upgradeLevel = 1;
        if (held)
            if (auto ul = held->customData.find("ul"); ul != held->customData.end())
                info.upgradeLevel =
                    static_cast<int>(ReplyReader::IntegerOf(ul->second).value_or(1));
        const auto need =
            p.GetCatalogCustomData(inner, "ulcount-" + std::to_string(info.upgradeLevel));
        info.maxUpgradeLevel =
            need ? static_cast<int>(ReplyReader::IntegerOf(*need).value_or(0)) : 0;
        info.upgradeIcon = initItemLevelSprite;
    }
    return info;
}

// ---- opening ----

void RewardBoxScreen::Initialize() {
    // Puts the screen into its resting state, with the root switched off last.
    UIBase::Initialize();
    if (resultCardList) resultCardList->Initialize();
    Show(resultCardListCanvas, false);
    for (auto& box : arrBoxTr) Show(box, false);
    ResetCards();
    Show(touchTextObject, false);
    Show(driverCountbarObj, false);
    Show(countbarObj, false);
    gameObject().SetActive(false);
}

void RewardBoxScreen::OnDrawScreen(const std::vector<std::string>& itemList, int boxType,
                                   std::function<void()> resultCallback) {
    AccountScreens& screens = AccountScreens::Of(world());
    screens.ShowWaitingPopup(false);
    screens.HideWaitingPopup(false);
    // The same screen object serves one opening after another, so the cards and flags of the last
    // one are cleared before the new list is read.
    cardInfos.clear();
    closing = false;
    firstOpenDone = false;
    shownCard = -1;
    itemCount = static_cast<int>(itemList.size());
    if (cardAmountText) cardAmountText->text = std::to_string(itemCount);
    // Shrunk away by the last close; it stays so until the screen is gone.
    if (cardAmountRectTr) cardAmountRectTr->transform().SetLocalScale({1, 1, 1});
    // The opening sequence and the result list are filled in the same pass, so both hold the same
    // cards in the same order.
    for (const auto& id : itemList) {
        cardInfos.push_back(MakeCardInfo(id));
        const CardInfo& info = cardInfos.back();
        CardAtributte card;
        card.displayName = info.itemName;
        card.gradeColor = info.gradeColor;
        card.type = info.type;
        card.itemImage = info.icon;
        if (resultCardList) resultCardList->AddCard(card);
    }
    // The kinds run from bronze to platinum; any other number shows the bronze box.
    openBoxTypeIndex =
        boxType >= 1 && boxType <= static_cast<int>(arrBoxTr.size()) ? boxType - 1 : 0;
    if (auto* sound = Vantor::SoundManager::InstanceOrNull()) sound->PlaySound("GameRewardScreen");
    // Switched on before Fade is asked for, because the fade advances in Update.
    gameObject().SetActive(true);
    if (backGroundImage) backGroundImage->gameObject().SetActive(true);
    for (auto& box : arrBoxTr) Show(box, false);
    // The last close faded this group to 0. A tween still running would pull the alpha down again,
    // so it is stopped before the alpha is set.
    if (boxGroup) {
        Engine::Tweens::Kill(*boxGroup);
        boxGroup->SetAlpha(1);
    }
    // The box appears only once the room is fully faded in. The landing effect comes at 80% of
    // landDuration, a little before the landing counts as complete.
    Fade(1, fadeInDuration, [this] {
        if (static_cast<size_t>(openBoxTypeIndex) < arrBoxTr.size()) {
            Engine::GameObject* box = arrBoxTr[static_cast<size_t>(openBoxTypeIndex)].Get();
            if (box) {
                box->transform().SetLocalScale({1, 1, 1});
                box->SetActive(true);
            }
        }
        StartCoroutine(After(landDuration * 0.8f, &RewardBoxScreen::OnLandEffect));
        StartCoroutine(After(landDuration, &RewardBoxScreen::OnLandBoxComplete));
    });
    isDrawResult = false;
    if (resultCallback) onResult = std::move(resultCallback);
}

// Waits, then calls the given member function; the timed steps of the screen are chained through
// it. A step started this way is not cancelled by a tap, so steps that may come late test the
// state themselves.
Engine::Routine RewardBoxScreen::After(float seconds, void (RewardBoxScreen::*event)()) {
    co_await Engine::WaitForSeconds{seconds};
    (this->*event)();
}

void RewardBoxScreen::OnLandEffect() {
    Show(boxLandEffect, true);
    if (auto* sound = Vantor::SoundManager::InstanceOrNull()) sound->PlaySound("RewardBoxLand");
}

void RewardBoxScreen::OnLandBoxComplete() {
    StartCoroutine(LandRoutine());
}

// Swells the hint and the card count for 0.15 s and lets them shrink back. Taps are refused during
// the swelling and accepted again as the shrinking starts, since there is no second wait.
Engine::Routine RewardBoxScreen::LandRoutine() {
    isBoxOpend = true;
    Show(tapToOpenRectTr, true);
    for (auto* g : {tapToOpenRectTr.Get(), cardAmountRectTr.Get()})
        if (g) Engine::Tweens::Scale(g->transform(), {1.3f, 1.3f, 1.3f}, 0.15f);
    co_await Engine::WaitForSeconds{0.15f};
    for (auto* g : {tapToOpenRectTr.Get(), cardAmountRectTr.Get()})
        if (g) Engine::Tweens::Scale(g->transform(), {1, 1, 1}, 0.15f);
    isBoxOpend = false;
}

void RewardBoxScreen::Update() {
    if (world().GetSystem<Engine::Input>().GetMouseButtonDown()) OnTap();
    // The count-up goes before the fade: while it runs, the fade stands still. The value moves
    // evenly from start to target, so from 0 to 40 it stands at 20 halfway through
    // countUpDuration, and t is capped at 1 so that a long frame cannot overshoot.
    if (isUpateCountAmout) {
        updateItemCountElapsedTime += world().time.deltaTime;
        const float t = std::min(1.f, updateItemCountElapsedTime / countUpDuration);
        SetCountText(static_cast<float>(updateStartItemCount) +
                     static_cast<float>(updateMaxItemCount - updateStartItemCount) * t);
        if (updateItemCountElapsedTime > countUpDuration) EndCountUp();
    } else if (isFadeBackground && backGroundImage) {
        fadeBackgroundElapsedTime += world().time.deltaTime;
        // A duration of 0 counts as finished at once and avoids the division.
        const float t = fadeBackgroundDurtaion > 0
                            ? std::min(1.f, fadeBackgroundElapsedTime / fadeBackgroundDurtaion)
                            : 1.f;
        backGroundImage->SetAlpha(fadeBackgroundAlpha +
                                  (fadeBackgroundTargetAlpha - fadeBackgroundAlpha) * t);
        if (fadeBackgroundElapsedTime >= fadeBackgroundDurtaion) {
            // The flag is cleared and the callback moved out before it is called, so a callback
            // may start another Fade without its settings being wiped afterwards.
            isFadeBackground = false;
            if (auto then = std::move(onFadeResult)) then();
        }
    }
}

// Starts from the alpha the background has now, so a fade begun during another goes on without a
// jump. The earlier fade's callback is replaced and will not run.
void RewardBoxScreen::Fade(float target, float duration, std::function<void()> then) {
    fadeBackgroundAlpha = backGroundImage ? backGroundImage->color.a : 0;
    fadeBackgroundTargetAlpha = target;
    fadeBackgroundElapsedTime = 0;
    fadeBackgroundDurtaion = duration;
    onFadeResult = std::move(then);
    isFadeBackground = true;
}

// The whole screen is one button, and what a tap means depends on the state: open the next card,
// show the results, or close. Taps are ignored during the closing and while the screen is off.
void RewardBoxScreen::OnTap() {
    if (closing || !gameObject().activeInHierarchy()) return;
    if (itemCount > 0) {
        if (isBoxOpend) return;
        isBoxOpend = true;
        // The count-up is ended before ResetCards because EndCountUp can switch the upgrade line
        // and the touch hint on; the other way round they would stay over the empty card.
        if (isUpateCountAmout) EndCountUp();
        ResetCards();
        // The first card takes its own, separate delay and removes the "tap to open" hint. For
        // later cards the second effect is switched off here so that OnOpenBoxComplete can switch
        // it on anew.
        if (firstOpenDone) {
            Show(boxSecondOpenEffect, false);
            Show(touchTextObject, false);
            StartCoroutine(After(openDuration, &RewardBoxScreen::OnOpenBoxComplete));
        } else {
            firstOpenDone = true;
            Show(tapToOpenRectTr, false);
            StartCoroutine(After(firstOpenDuration, &RewardBoxScreen::OnOpenBoxComplete));
        }
        return;
    }
    // Reached with no cards left, which is also where the first tap goes when the item list was
    // empty.
    if (!isDrawResult)
        ShowResult();
    else
        Close();
}

// Lowers itemCount before the card is drawn, so it serves as the index: three items are shown as
// 2, 1, 0. At 0 the final effect takes the place of the first one, as nothing is left in the box.
void RewardBoxScreen::OnOpenBoxComplete() {
    --itemCount;
    if (itemCount < 0) return;
    if (itemCount == 0) {
        Show(boxFirstOpenEffect, false);
        Show(boxFinalOpenEffect, true);
    } else {
        Show(boxFirstOpenEffect, true);
        Show(boxSecondOpenEffect, true);
    }
    if (auto* sound = Vantor::SoundManager::InstanceOrNull()) sound->PlaySound("RewardBoxOpen");
    Show(itemCardCanvas, true);
    Show(cardGlow, false);
    // Three steps of one card: the glow at 40% of cardShowDuration, the contents at 50%, and the
    // info panel at the end, when its texts are already filled in.
    StartCoroutine(After(cardShowDuration * 0.4f, &RewardBoxScreen::OnGlow));
    StartCoroutine(After(cardShowDuration * 0.5f, &RewardBoxScreen::OnFillCard));
    StartCoroutine(After(cardShowDuration, &RewardBoxScreen::OnShowItemCardComplete));
}

void RewardBoxScreen::OnGlow() {
    Show(cardGlow, true);
}

// Writes the current card into the shared widgets. It only switches on the pictures its type needs
// and relies on ResetCards having switched off those of the card before.
void RewardBoxScreen::OnFillCard() {
    if (itemCount < 0 || static_cast<size_t>(itemCount) >= cardInfos.size()) return;
    shownCard = itemCount;
    const CardInfo& info = cardInfos[static_cast<size_t>(itemCount)];
    const Engine::Color nameColor = ShopLayout::NameOnCard(info.gradeColor);
    for (auto* t : {itemNameText.Get(), itemTypeText.Get()})
        if (t) {
            t->text = info.itemName;
            t->color = nameColor;
        }
    if (itemAmountText) itemAmountText->text = Engine::Format("X{0}", info.amount);
    // Shows the cards still in the box, so the last card leaves 0.
    if (cardAmountText) cardAmountText->text = std::to_string(itemCount);
    itemType = info.type;
    bool driverBar = false;
    if (info.type == EItemType::Coin || info.type == EItemType::Jewelry) {
        if (itemRankText) itemRankText->text.clear();
        // The target of the count-up: the balance for coins and jewels, the remaining uses for
        // balls and drivers.
        maxCountbarCount = info.maxCount;
        if (imageCardCurrency) imageCardCurrency->sprite = info.icon;
        ShowImage(imageCardCurrency, true);
        ShowImage(info.type == EItemType::Coin ? imageCoinCountbarIcon : imageJewelryCountbarIcon,
                  true);
    } else {
        if (itemRankText) {
            itemRankText->text = info.itemRank;
            itemRankText->color = nameColor;
        }
        maxCountbarCount = info.remainingUsed;
        if (info.type == EItemType::Driver) {
            if (imageCardDriver) imageCardDriver->sprite = info.icon;
            ShowImage(imageCardDriver, true);
            if (imageDriverLevelImage) imageDriverLevelImage->sprite = initItemLevelSprite;
            if (itemLevelText) itemLevelText->text = std::to_string(info.upgradeLevel);
            maxDriverUpgradLevel = info.maxUpgradeLevel;
            if (upgradeText)
                upgradeText->text = UIPopup::UIText(
                    info.upgradeLevel < info.maxUpgradeLevel ? "UPGRADE AVAILABLE" : "MAX UPGRADE");
            // Starts at 0 so that the count-up, which begins after the info panel has been shown
            // for a while, has no full bar to jump back from.
            if (driverCountbarAmountText)
                driverCountbarAmountText->text = Engine::Format("0/{0}", maxDriverUpgradLevel);
            if (imageDriverCountbar) imageDriverCountbar->SetFillAmount(0);
            Show(driverCountbarObj, true);
            driverBar = true;
        } else {
            if (imageCardBall) imageCardBall->sprite = info.icon;
            ShowImage(imageCardBall, true);
            if (imageBallCountbarIcon) imageBallCountbarIcon->sprite = info.icon;
            ShowImage(imageBallCountbarIcon, true);
        }
    }
    // A driver has a bar with a fill and a level; the other types share the plain count bar, so
    // one of the two is shown.
    if (!driverBar) Show(countbarObj, true);
    if (info.type != EItemType::Driver && countbarAmountText) countbarAmountText->text = "0";
}

void RewardBoxScreen::OnShowItemCardComplete() {
    // With the last card, itemCount is already 0 while the card is still coming out, so a tap can
    // open the result list before this step. Without the test the info panel would come up over
    // the results.
    if (isDrawResult) return;
    Show(itemInfoCanvas, true);
    // Taps count again from here, so the player may skip the count-up.
    isBoxOpend = false;
    StartCoroutine(After(infoShowDuration, &RewardBoxScreen::StartCountUp));
}

void RewardBoxScreen::StartCountUp() {
    // A tap during infoShowDuration hides the info panel through ResetCards; the count-up of the
    // card that is gone must then not start.
    if (isDrawResult || !itemInfoCanvas || !itemInfoCanvas->activeSelf()) return;
    updateStartItemCount = 0;
    updateMaxItemCount = maxCountbarCount;
    updateItemCountElapsedTime = 0;
    isUpateCountAmout = true;
    SetCountText(0);
}

// The text is rounded, but the bar takes the exact value and so moves smoothly: 7.4 of 20 writes
// "7/20" and fills 0.37. The label of the bar not in use is cleared.
void RewardBoxScreen::SetCountText(float value) {
    const int shown = static_cast<int>(std::lround(value));
    if (itemType == EItemType::Driver) {
        if (driverCountbarAmountText)
            driverCountbarAmountText->text = Engine::Format("{0}/{1}", shown, maxDriverUpgradLevel);
        if (countbarAmountText) countbarAmountText->text.clear();
        if (imageDriverCountbar && maxDriverUpgradLevel > 0)
            imageDriverCountbar->SetFillAmount(value / static_cast<float>(maxDriverUpgradLevel));
    } else {
        if (driverCountbarAmountText) driverCountbarAmountText->text.clear();
        if (countbarAmountText) countbarAmountText->text = std::to_string(shown);
    }
}

// Jumps to the exact target, whether the time ran out or a tap cut it short. The flag makes a
// second call do nothing, so the line below the bar does not pop up twice.
void RewardBoxScreen::EndCountUp() {
    if (!isUpateCountAmout) return;
    isUpateCountAmout = false;
    SetCountText(static_cast<float>(updateMaxItemCount));
    if (itemType == EItemType::Driver && upgradeText) {
        // Shown when the count is above the number for this level: with 20, a count of 21 shows it
        // and 20 does not. It grows from half size to catch the eye.
        upgradeText->gameObject().SetActive(updateMaxItemCount > maxDriverUpgradLevel);
        upgradeText->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        Engine::Tweens::Scale(upgradeText->transform(), {1, 1, 1}, 0.15f);
    }
    Show(touchTextObject, true);
}

// Hides the card, its info panel and the parts that depend on the type, leaving a clean start for
// OnFillCard.
void RewardBoxScreen::ResetCards() {
    Show(itemCardCanvas, false);
    Show(itemInfoCanvas, false);
    Show(driverCountbarObj, false);
    Show(countbarObj, false);
    for (auto* image : {&imageCardDriver, &imageCardBall, &imageCardCurrency,
                        &imageBallCountbarIcon, &imageCoinCountbarIcon, &imageJewelryCountbarIcon})
        ShowImage(*image, false);
    if (upgradeText) upgradeText->gameObject().SetActive(false);
}

void RewardBoxScreen::ShowResult() {
    // Set first, so that card steps still waiting in After see it and leave the result list alone.
    isDrawResult = true;
    if (isUpateCountAmout) EndCountUp();
    Show(itemInfoCanvas, false);
    Show(itemCardCanvas, false);
    ResetCards();
    Show(touchTextObject, true);
    Show(resultCardListCanvas, true);
    if (resultCardList) resultCardList->OnDraw();
}

// The closing flag stays set until the next OnDrawScreen, so further taps cannot start a second
// closing. The result list is reset here because the next opening adds its cards again.
void RewardBoxScreen::Close() {
    closing = true;
    Show(boxFinalOpenEffect, false);
    Show(touchTextObject, false);
    if (cardAmountRectTr) Engine::Tweens::Scale(cardAmountRectTr->transform(), {0, 0, 0}, 0.2f);
    Show(resultCardListCanvas, false);
    if (resultCardList) resultCardList->Reset();
    // The background starts to go at 30% of the outro; the callback and the clearing up follow at
    // its end.
    StartCoroutine(After(outroDuration * 0.3f, &RewardBoxScreen::StartHideBackground));
    StartCoroutine(After(outroDuration, &RewardBoxScreen::OnOutroComplete));
}

void RewardBoxScreen::StartHideBackground() {
    // The box goes with the room it stands in: faded out by the time it leaves.
    if (boxGroup)
        Engine::Tweens::Fade(*boxGroup, 0,
                             std::min(backgroundHideDuration, outroDuration * 0.7f));
    // Turned off once transparent; Hidden does so again in case this fade did not finish.
    Fade(0, backgroundHideDuration, [this] {
        if (backGroundImage) backGroundImage->gameObject().SetActive(false);
    });
}

void RewardBoxScreen::OnOutroComplete() {
    // Moved out and set to null before the call, because a moved-from function is not sure to be
    // empty; the callback therefore runs once per opening.
    if (auto result = std::move(onResult)) {
        onResult = nullptr;
        result();
    }
    if (static_cast<size_t>(openBoxTypeIndex) < arrBoxTr.size())
        if (Engine::GameObject* box = arrBoxTr[static_cast<size_t>(openBoxTypeIndex)].Get())
            box->SetActive(false);
    Show(boxLandEffect, false);
    RewardScreens::Of(world()).RefreshBag();
    // The background fade began 70% of the outro earlier and lasts backgroundHideDuration, so
    // waiting that long from here leaves it time to end.
    StartCoroutine(After(backgroundHideDuration, &RewardBoxScreen::Hidden));
}

// Hides through the interface manager when this is the screen registered under its id, and
// otherwise switches itself off, so a screen without a manager still goes away.
void RewardBoxScreen::Hidden() {
    isFadeBackground = false;
    if (backGroundImage) backGroundImage->gameObject().SetActive(false);
    auto* im = InterfaceManager::InstanceOrNull();
    if (im && im->GetUIComponent<RewardBoxScreen>(id) == this)
        im->Hide(id);
    else
        gameObject().SetActive(false);
}

// Makes the whole screen in code and returns it hidden. Widgets that OnFillCard switches by type
// are created once and share places.
RewardBoxScreen* RewardBoxScreen::Build(Engine::World& world, Engine::GameObject* parent) {
    using L = ShopLayout;
    Engine::GameObject* root = L::Fill(world, "RewardBoxScreen", parent);
    auto* screen = root->AddComponent<RewardBoxScreen>();
    // Must be the id Draw looks for, or the screen is not found.
    screen->id = "rewardBox";
    auto* back = L::Fill(world, "Background", root)->AddComponent<Engine::Image>();
    // Starts with alpha 0, so the first Fade, which begins at the present alpha, comes up from
    // nothing.
    back->color = {0x12 / 255.f, 0x24 / 255.f, 0x3C / 255.f, 0};
    screen->backGroundImage = back;
    Engine::GameObject* boxes = L::Fill(world, "Boxes", root);
    screen->boxGroup = boxes->AddComponent<Engine::CanvasGroup>();
    screen->boxGroup->blocksRaycasts = false;
    // In the order of box types 1 to 4: k is the index in arrBoxTr and also the entry given to
    // BoxSprite.
    const char* kinds[] = {"Bronze", "Silver", "Gold", "Platinum"};
    for (int k = 0; k < 4; ++k) {
        Engine::GameObject* box =
            &L::Picture(world, kinds[k], boxes, {0, -560}, {460, 460}, RewardBox::BoxSprite(k))
                 ->gameObject();
        screen->arrBoxTr.emplace_back(box);
    }
    // The effects hang under the boxes' group, so the group's fade at closing takes them along.
    auto effect = [&](const char* name, Engine::Vector2 at, float size, Engine::Color c) {
        Engine::Image* image = L::Picture(world, name, boxes, at, {size, size}, "img_ring");
        image->color = c;
        image->gameObject().SetActive(false);
        return &image->gameObject();
    };
    screen->boxLandEffect = effect("LandEffect", {0, -700}, 620, {1, 1, 1, 0.15f});
    screen->boxFirstOpenEffect = effect("FirstOpen", {0, -520}, 560, {1, 0.9f, 0.4f, 0.3f});
    screen->boxSecondOpenEffect = effect("SecondOpen", {0, -520}, 700, {1, 0.8f, 0.2f, 0.2f});
    screen->boxFinalOpenEffect = effect("FinalOpen", {0, -520}, 820, {1, 0.95f, 0.5f, 0.35f});

    Engine::Text* tap =
        L::Label(world, "TapToOpen", root, {0, -860}, {900, 90}, 56, Engine::Color::white());
    tap->text = UIPopup::UIText("REWARDBOXSCREEN_TAPTOOPEN");
    tap->fontStyle = Engine::Text::FontStyle::Bold;
    screen->tapToOpenRectTr = &tap->gameObject();
    Engine::GameObject* amount = L::Object(world, "CardAmount", root, {230, -380}, {120, 120});
    amount->AddComponent<Engine::Image>()->sprite = "btn_danger";
    screen->cardAmountText =
        L::Label(world, "Count", amount, {0, 0}, {120, 120}, 56, Engine::Color::white());
    screen->cardAmountText->fontStyle = Engine::Text::FontStyle::Bold;
    screen->cardAmountRectTr = amount;
    Engine::Text* touch =
        L::Label(world, "Touch", root, {0, -860}, {900, 90}, 44, Engine::Color::white());
    touch->text = UIPopup::UIText("TOUCH");
    screen->touchTextObject = &touch->gameObject();

    // The single card, and what it is.
    Engine::GameObject* card = L::Object(world, "ItemCard", root, {0, 430}, {440, 600});
    Engine::Image* glow = L::Picture(world, "Glow", card, {0, 0}, {760, 760}, "img_ring");
    glow->color = {1, 0.85f, 0.3f, 0.6f};
    screen->cardGlow = &glow->gameObject();
    card->AddComponent<Engine::Image>();
    L::Picture(world, "Face", card, {0, 0}, {440, 600}, "card_front");
    screen->imageCardDriver = L::Picture(world, "Driver", card, {0, 30}, {340, 340}, "");
    screen->imageCardBall = L::Picture(world, "Ball", card, {0, 30}, {300, 300}, "");
    screen->imageCardCurrency = L::Picture(world, "Currency", card, {0, 30}, {300, 300}, "");
    // The card's own image is made fully transparent; what is seen is the "Face" picture and the
    // item on it.
    card->GetComponent<Engine::Image>()->color = {0, 0, 0, 0};
    screen->itemCardCanvas = card;

    Engine::GameObject* info = L::Object(world, "ItemInfo", root, {0, -20}, {960, 330});
    info->AddComponent<Engine::Image>()->sprite = "popup_panel";
    screen->itemNameText = L::Label(world, "Name", info, {0, 110}, {900, 70}, 56);
    screen->itemNameText->fontStyle = Engine::Text::FontStyle::Bold;
    screen->itemTypeText = L::Label(world, "Type", info, {0, 300}, {900, 60}, 36);
    screen->itemTypeText->gameObject().SetActive(false);  // the name line says it
    screen->itemRankText = L::Label(world, "Rank", info, {-300, 40}, {300, 50}, 36);
    screen->itemAmountText = L::Label(world, "Amount", info, {320, 40}, {260, 60}, 52);
    screen->itemAmountText->fontStyle = Engine::Text::FontStyle::Bold;
    Engine::GameObject* bar = L::Object(world, "CountBar", info, {0, -70}, {700, 90});
    bar->AddComponent<Engine::Image>()->sprite = "panel_dark";
    // The three icons stand in the same place on the bar, and OnFillCard shows the one that fits
    // the item.
    screen->imageBallCountbarIcon = L::Picture(world, "BallIcon", bar, {-320, 0}, {110, 110}, "");
    screen->imageCoinCountbarIcon =
        L::Picture(world, "CoinIcon", bar, {-320, 0}, {110, 110}, "Coin");
    screen->imageJewelryCountbarIcon =
        L::Picture(world, "JewelIcon", bar, {-320, 0}, {110, 110}, "Jewelry");
    screen->countbarAmountText =
        L::Label(world, "Amount", bar, {20, 0}, {600, 90}, 52, Engine::Color::white());
    screen->countbarAmountText->fontStyle = Engine::Text::FontStyle::Bold;
    screen->countbarObj = bar;
    Engine::GameObject* driverBar = L::Object(world, "DriverBar", info, {0, -70}, {700, 90});
    driverBar->AddComponent<Engine::Image>()->sprite = "panel_dark";
    screen->imageDriverCountbar =
        L::Picture(world, "Fill", driverBar, {0, 0}, {690, 80}, "btn_confirm");
    // The bar has to stretch to its full box, and the Filled type lets SetFillAmount cut it from
    // the side.
    screen->imageDriverCountbar->preserveAspect = false;
    screen->imageDriverCountbar->type = Engine::Image::Type::Filled;
    screen->imageDriverCountbar->fillMethod = Engine::Image::FillMethod::Horizontal;
    screen->imageDriverLevelImage =
        L::Picture(world, "Level", driverBar, {-320, 0}, {110, 110}, screen->initItemLevelSprite);
    screen->itemLevelText =
        L::Label(world, "LevelText", driverBar, {-320, 0}, {110, 110}, 44, Engine::Color::white());
    screen->driverCountbarAmountText =
        L::Label(world, "Amount", driverBar, {20, 0}, {600, 90}, 52, Engine::Color::white());
    screen->upgradeText = L::Label(world, "Upgrade", info, {0, -145}, {900, 50}, 36,
                                   Engine::Color{0x2D / 255.f, 0xB8 / 255.f, 0x4C / 255.f, 1});
    screen->driverCountbarObj = driverBar;
    screen->itemInfoCanvas = info;

    Engine::GameObject* results = L::Fill(world, "ResultList", root);
    screen->resultCardList = CardList::Create(world, results);
    screen->resultCardListCanvas = results;
    if (auto* im = InterfaceManager::InstanceOrNull()) im->RegisterUI(screen);
    root->SetActive(false);
    return screen;
}

// False means no screen is registered: nothing is shown and the callback is not run, so the caller
// has to go on by itself. True means the screen has the list and runs the callback at the end of
// the outro.
bool RewardBoxScreen::Draw(const std::vector<std::string>& itemList, int boxType,
                           std::function<void()> resultCallback) {
    auto* im = InterfaceManager::InstanceOrNull();
    auto* screen = im ? im->GetUIComponent<RewardBoxScreen>("rewardBox") : nullptr;
    if (!screen) return false;
    screen->OnDrawScreen(itemList, boxType, std::move(resultCallback));
    return true;
}

}  // namespace Vantor::UI
