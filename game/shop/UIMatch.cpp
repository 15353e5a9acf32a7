/*
 * Runs the match-making screen as a chain of timed steps held together by a few flags. OnEnable
 * resets the panels and, after a delay, OnShowCloudAnim fades the content in and shows the banner
 * for the kind of match, while Update scrolls the picture strip. SetOtherPlayerProfile stops the
 * strip on the opponent's picture, then the pot counts up in Update and the stored callback is
 * run. An opponent who arrives too early waits in pendingOther. The back action runs its own
 * chain, and isPressedBackButton makes the opening steps give way to it.
 */
#include "game/shop/UIMatch.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/account/PlayerData.h"
#include "game/core/GameSetting.h"
#include "game/core/MatchConnection.h"
#include "game/core/SoundManager.h"
#include "game/net/NetworkManager.h"
#include "game/shop/ProfileLook.h"
#include "game/shop/UIHome.h"
#include "game/shop/UISideMenuBottom.h"
#include "game/ui/InterfaceManager.h"

namespace Vantor::UI {

namespace {

void SetActive(const Engine::Ref<Engine::GameObject>& g, bool value) {
    if (g) g->SetActive(value);
}

// The world is not used, and a missing network manager counts as no quick match.
bool IsQuickMatch(Engine::World&) {
    NetworkManager* net = NetworkManager::Instance();
    return net && net->IsQuickMatch();
}

Engine::RectTransform* RectOf(Engine::Image* image) {
    return image ? image->GetComponent<Engine::RectTransform>() : nullptr;
}

bool IsAllIn(Engine::World& w) {
    return MatchConnection::Of(w).IsAllIn();
}

// Leaving the screen ends the search, or the pairing it found.
void LeaveSearch() {
    if (NetworkManager* net = NetworkManager::Instance()) net->Disconnect();
}

}  // namespace

// The routine gets the reference, the wait and the action as parameters, not captures: parameters
// are copied into the coroutine's frame, while captures would die with the temporary lambda at its
// first suspension. The action runs only if the screen still exists, which is what lets callers
// capture a plain this.
void UIMatch::After(float seconds, std::function<void()> action) {
    Engine::Ref<UIMatch> self(this);
    StartCoroutine(
        [](Engine::Ref<UIMatch> screen, float wait, std::function<void()> run) -> Engine::Routine {
            co_await Engine::WaitForSeconds{wait};
            if (screen) run();
        }(self, seconds, std::move(action)));
}

void UIMatch::Initialize() {
    UIBase::Initialize();
    if (!uiHome)
        if (auto* im = InterfaceManager::InstanceOrNull())
            uiHome = im->GetUIComponent<UIHome>("home");
    Engine::RectTransform* first = pictureImages.empty() ? nullptr : RectOf(pictureImages[0].Get());
    // The first picture's height is the spacing of the whole strip. With no pictures it stays 0,
    // and each place that moves the strip tests for that before dividing by it.
    stripHeight = first ? first->height() : 0.f;
    imagesPosY.clear();
    for (size_t i = 0; i < pictureImages.size(); ++i) imagesPosY.push_back(stripHeight * i + 1);
    if (quickMatchRatingRectTr) quickMatchRatingRectTr->gameObject().SetActive(false);
    SetActive(basicBannerObj, false);
    SetActive(allInTitleObj, false);
    if (profiles[1].pictureflags) profiles[1].pictureflags->gameObject().SetActive(false);
    gameObject().SetActive(false);
    SetDisplayed(false);
    // Set last, so that an OnEnable arriving before or during the setup returns at once.
    isInitialized = true;
}

void UIMatch::OnEnable() {
    // Made active in the scene before it is set up: not yet shown.
    if (!isInitialized) return;
    SetActive(entryFeeLineObj, false);
    if (textCoin) textCoin->text = "0";
    isScrollPicture = true;
    // The content stays transparent until OnShowCloudAnim fades it in.
    if (contentGroup) contentGroup->SetAlpha(0);
    PlayerData* player = PlayerData::Instance();
    // An ordinary match needs its map chosen beforehand, and without one the search is left. A
    // quick match gets its map once the opponent is known, and an all-in match takes its banner in
    // OnShowCloudAnim.
    if (!IsQuickMatch(world()) && !IsAllIn(world())) {
        if (!player->SelectedMapInfo) {
            LeaveSearch();
        } else {
            SetRatingTitleImage(player->SelectedMapInfo);
        }
    }
    SetProfileUI(player->playerInfoData, 0, false);
    // The cover fades in; the panels come up under it.
    After(CloudSeconds, [this] { OnShowCloudAnim(); });
}

// Puts the opponent's side back to searching and stops a pot still counting, so the next opening
// does not start with the last opponent's name, score or picture.
void UIMatch::OnDisable() {
    hasOpponent = false;
    isUpdateCoinEffect = false;
    if (textCoin) textCoin->gameObject().SetActive(false);
    SetActive(coinImageObj, false);
    Profile& other = profiles[1];
    if (other.rankImage) other.rankImage->gameObject().SetActive(false);
    if (other.nameText) other.nameText->text.clear();
    if (other.scoreText) other.scoreText->text.clear();
    if (other.pictureImage) other.pictureImage->gameObject().SetActive(false);
    SetActive(playerSearchObj, true);
    SetActive(allInTitleObj, false);
    SetActive(basicBannerObj, false);
    if (quickMatchRatingRectTr) quickMatchRatingRectTr->gameObject().SetActive(false);
}

void UIMatch::OnShowCloudAnim() {
    // Back may have been pressed during the delay before this step; the closing chain then owns
    // the screen.
    if (isPressedBackButton) return;
    if (sideMenuBottomComp) sideMenuBottomComp->SetEnableHomeCanvas(false);
    if (contentGroup) Engine::Tweens::Fade(*contentGroup, 1, CloudSeconds);
    SetActive(backButton, !hasOpponent);
    const auto& map = PlayerData::Instance()->SelectedMapInfo;
    if (IsQuickMatch(world())) {
        ShowBanner(map, quickTitleText.Get());
        if (quickMatchRatingRectTr) {
            // SetOtherPlayerProfile shrinks this title to nothing, so its scale has to be restored
            // for the next quick match.
            quickMatchRatingRectTr->transform().SetLocalScale({1, 1, 1});
            quickMatchRatingRectTr->gameObject().SetActive(true);
        }
        SetActive(allInTitleObj, false);
        SetActive(basicBannerObj, false);
    } else if (IsAllIn(world())) {
        ShowBanner(map, allInTitleText.Get());
        SetActive(allInTitleObj, true);
        SetActive(basicBannerObj, false);
        if (quickMatchRatingRectTr) quickMatchRatingRectTr->gameObject().SetActive(false);
    } else {
        SetActive(basicBannerObj, true);
        SetActive(allInTitleObj, false);
        if (quickMatchRatingRectTr) quickMatchRatingRectTr->gameObject().SetActive(false);
    }
    if (pendingOther) {
        // The waiting opponent is taken out before the call, because the call may store one again
        // if the screen is not active. The null callback leaves the one kept from the first call
        // in place.
        PlayerInfo other = std::move(*pendingOther);
        pendingOther.reset();
        SetOtherPlayerProfile(other, nullptr);
    }
}

void UIMatch::ShowBanner(const std::optional<SelectedMapInfo>& info, Engine::Text* title) {
    if (!title || !info) return;
    title->text = info->titleName;
    title->color = info->titleColor;
}

void UIMatch::SetProfileUI(const PlayerInfo& info, int playerNum, bool isAnim) {
    // The index must be 0 for the player or 1 for the opponent; it is not checked.
    Profile& side = profiles[playerNum];
    if (side.pictureImage) {
        side.pictureImage->sprite = ProfileLook::Picture(info.picture);
        side.pictureImage->gameObject().SetActive(true);
    }
    if (side.rankImage) {
        side.rankImage->gameObject().SetActive(true);
        // A rank picture that came with the profile wins; otherwise it is derived from the score.
        side.rankImage->sprite =
            info.rankSprite.empty() ? ProfileLook::RankSprite(info.score) : info.rankSprite;
    }
    if (side.nameText) side.nameText->text = info.name;
    if (side.scoreText) side.scoreText->text = std::to_string(info.score);
    if (side.pictureflags) side.pictureflags->sprite = ProfileLook::FlagSprite(info.countryCode);
    if (isAnim) PlayProfileAnim(playerNum);
}

void UIMatch::PlayProfileAnim(int playerNum) {
    Profile& side = profiles[playerNum];
    // Each part grows to 1.3 in 0.15 seconds, holds for 0.15 and shrinks back in 0.15, so the pop
    // takes 0.45 seconds.
    for (const auto& rt : {side.nameTextRectTr, side.scoreTextRectTr, side.rankImageRectTr}) {
        if (!rt) continue;
        // The completion runs long after the loop, so it keeps its own reference and tests it.
        Engine::Ref<Engine::RectTransform> target = rt;
        Engine::Tweens::Scale(rt->transform(), 1.3f, ProfilePopSeconds).OnComplete([target] {
            if (target)
                Engine::Tweens::Scale(target->transform(), 1.f, ProfilePopSeconds)
                    .SetDelay(ProfilePopSeconds);
        });
    }
}

void UIMatch::SetOtherPlayerProfile(const PlayerInfo& info, std::function<void()> resultCallback) {
    // Stored ahead of the early return, so an opponent who has to wait does not lose the callback.
    // A null one does not erase an earlier one.
    if (resultCallback) onDrawScreenComplete = std::move(resultCallback);
    // The search may end before the home screen has handed over to this one.
    if (!gameObject().activeInHierarchy() || isPressedBackButton) {
        // After a back press the opponent is dropped; otherwise the latest one waits for
        // OnShowCloudAnim.
        if (!isPressedBackButton) pendingOther = info;
        return;
    }
    hasOpponent = true;
    SetActive(backButton, false);
    SetActive(entryFeeLineObj, true);
    SetActive(playerSearchObj, false);
    if (profiles[1].pictureflags) {
        profiles[1].pictureflags->gameObject().SetActive(true);
        world().log.Info("Other country " + info.countryCode);
    }
    PlayerInfo other = info;
    if (other.rankSprite.empty()) other.rankSprite = ProfileLook::RankSprite(other.score);
    // The strip settles on the next picture to come up, which becomes the opponent's.
    isScrollPicture = false;
    if (!pictureImages.empty() && stripHeight > 0) {
        int n = static_cast<int>(pictureImages.size());
        // With pictures 300 high and an offset of 700, this gives floor(2.33) + 1 = 3. The offset
        // then runs on to 900, where picture 3 of 4 sits at 0, the middle of the frame. The
        // remainder below maps a growing count back to an image.
        int next = static_cast<int>(std::floor(stripOffset / stripHeight)) + 1;
        if (Engine::Image* image = pictureImages[next % n].Get())
            image->sprite = ProfileLook::Picture(other.picture);
        Engine::Ref<UIMatch> self(this);
        // Update no longer moves the strip, so the tween advances the offset and places the images
        // itself. This relies on isScrollPicture being false already; otherwise both would write
        // the offset.
        stripTween = Engine::Tweens::Float(*this, stripOffset, next * stripHeight, StripStopSeconds,
                                           [self](float y) {
                                               if (!self) return;
                                               self->stripOffset = y;
                                               self->PlaceStrip();
                                           })
                         .SetEase(Engine::Ease::OutCubic);
    }
    SetProfileUI(other, 1, true);
    if (IsQuickMatch(world())) {
        PlayerData* player = PlayerData::Instance();
        // The map of a quick match is looked up by the name the connection holds. Without the home
        // screen the earlier selection stays.
        if (uiHome)
            player->SelectedMapInfo =
                uiHome->GetSelectedMapInfo(MatchConnection::Of(world()).MatchMapName());
        SetRatingTitleImage(player->SelectedMapInfo);
        if (quickMatchRatingRectTr)
            Engine::Tweens::Scale(quickMatchRatingRectTr->transform(), 0.f, 0.2f);
        SetActive(basicBannerObj, true);
    }
    // The entry-fee line comes in once the strip has settled; its end starts the pot.
    After(StripStopSeconds + LineSeconds, [this] { OnStartCoinAnim(); });
}

void UIMatch::SetRatingTitleImage(const std::optional<SelectedMapInfo>& info) {
    if (!info) return;
    if (mapTitleText) {
        mapTitleText->text = info->titleName;
        mapTitleText->color = info->titleColor;
    }
    if (ribbonImage) ribbonImage->sprite = info->ribbonSprite;
}

void UIMatch::OnStartCoinAnim() {
    int fee = IsAllIn(world()) ? GameSetting::Instance()->EntryFee()
                               : PlayerData::Instance()->CurrentEntryFee;
    startCoin = 0;
    // The pot is twice the fee: a fee of 500 counts up to 1000.
    targetCoin = static_cast<float>(PotOf(fee));
    updateCoinElapsedTime = 0;
    updateCoinDuration = 0.4f;
    if (textCoin) textCoin->gameObject().SetActive(true);
    SetActive(coinImageObj, true);
    // Update empties this callback when a count ends, so it is filled again for each count unless
    // another one has been set.
    if (!onUpdateCoinResult) onUpdateCoinResult = [this] { OnUpdateCoinComplete(); };
    isUpdateCoinEffect = true;
    if (auto* sounds = SoundManager::InstanceOrNull()) sounds->PlaySound("CoinDrop", false, true);
}

void UIMatch::OnUpdateCoinComplete() {
    if (auto* sounds = SoundManager::InstanceOrNull()) sounds->StopLoopSound(true, 1.f);
    // The callback is read when the delay ends, so one set in the meantime is the one that runs.
    After(EnterDelaySeconds, [this] {
        if (onDrawScreenComplete) onDrawScreenComplete();
    });
}

void UIMatch::Update() {
    float dt = Engine::Time::deltaTime();
    if (isUpdateCoinEffect) {
        updateCoinElapsedTime += dt;
        // The count is linear: towards 1000 over 0.4 seconds it shows 250 after 0.1. The last
        // frame overshoots, for example 1025 at 0.41 seconds, and the minimum below holds the text
        // at the target.
        float value =
            startCoin + (targetCoin - startCoin) * updateCoinElapsedTime / updateCoinDuration;
        if (textCoin)
            textCoin->text =
                std::to_string(static_cast<int>(std::lround(std::min(value, targetCoin))));
        if (updateCoinElapsedTime > updateCoinDuration) {
            isUpdateCoinEffect = false;
            // The callback is moved out and cleared before it runs, so it can start a new count
            // and set a new one without that being wiped. The explicit null is needed because a
            // moved-from function has no guaranteed state.
            auto done = std::move(onUpdateCoinResult);
            onUpdateCoinResult = nullptr;
            if (done) done();
        }
    }
    if (isScrollPicture && stripHeight > 0) {
        stripOffset += StripSpeed * dt;
        PlaceStrip();
    }
}

// Image i sits i strips above the window's middle, less the offset, wrapped over
// the strip's length; one that wraps round comes back with a new picture.
void UIMatch::PlaceStrip() {
    int n = static_cast<int>(pictureImages.size());
    if (n == 0 || stripHeight <= 0) return;
    float length = stripHeight * n;
    for (int i = 0; i < n; ++i) {
        Engine::Image* image = pictureImages[i].Get();
        Engine::RectTransform* rt = RectOf(image);
        if (!rt) continue;
        // The remainder keeps the sign of its dividend, so it can be far below the frame. For 4
        // pictures 300 high at offset 700, image 0 gets -700 and is lifted by 1200 to 500, while
        // image 2 at -100 stays and slides out.
        float y = std::fmod(stripHeight * i - stripOffset, length);
        if (y < -stripHeight) y += length;
        // Scrolling only moves images down, so a jump up by more than one height means the image
        // wrapped. It gets its new picture while it is out of sight.
        float before = rt->anchoredPosition().y;
        if (isScrollPicture && y > before + stripHeight && !pictureSpriteArr.empty())
            image->sprite = pictureSpriteArr[world().random.Range(
                0, static_cast<int>(pictureSpriteArr.size()))];
        rt->SetAnchoredPositionY(y);
        // Only the picture in the frame shows, fading as it leaves it.
        float seen = 1.f - std::min(std::fabs(y) / (stripHeight * 0.5f), 1.f);
        image->color.a = seen;
        image->SetEnabled(seen > 0.f);
    }
}

// Returns the open screen to the search, dropping both a shown and a waiting opponent.
void UIMatch::OnRestart() {
    pendingOther.reset();
    hasOpponent = false;
    SetActive(backButton, true);
    SetActive(coinImageObj, false);
    if (textCoin) {
        textCoin->gameObject().SetActive(false);
        textCoin->text = "0";
    }
    SetActive(entryFeeLineObj, false);
    isScrollPicture = true;
    // A tween still settling the strip would fight with Update over the offset once scrolling is
    // on again.
    stripTween.Kill();
    if (profiles[1].nameText) profiles[1].nameText->text.clear();
    if (profiles[1].scoreText) profiles[1].scoreText->text.clear();
    if (profiles[1].pictureImage) profiles[1].pictureImage->gameObject().SetActive(false);
    SetActive(playerSearchObj, true);
}

void UIMatch::OnBackButtonClick() {
    if (isPressedBackButton) return;
    // Set before the search is left, so an opponent reported from now on is ignored and a second
    // press does nothing.
    isPressedBackButton = true;
    pendingOther.reset();
    LeaveSearch();
    After(CloudSeconds, [this] { OnHideCloudAnim(); });
}

void UIMatch::OnHideCloudAnim() {
    if (!isPressedBackButton) return;
    if (contentGroup) Engine::Tweens::Fade(*contentGroup, 0, CloudSeconds);
    // The content needs this long to fade; with the wait before it, the screen closes about 0.6
    // seconds after the press.
    After(CloudSeconds, [this] { OnProfileAnimComplete(); });
}

void UIMatch::OnProfileAnimComplete() {
    if (!isPressedBackButton) return;
    if (sideMenuBottomComp) sideMenuBottomComp->SetEnableHomeCanvas(true);
    if (uiHome) uiHome->OnPlayShowAnim();
    // Cleared before hiding, because a flag left set would block the next opening's fade-in and
    // its opponent.
    isPressedBackButton = false;
    if (auto* im = InterfaceManager::InstanceOrNull()) im->Hide(id);
}

}  // namespace Vantor::UI
