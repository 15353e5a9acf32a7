/*
 * Builds the end-of-match screen in code and plays its sequence: the two pictures grow in, the
 * scores count up, the pot runs out into the winner's column, the chest appears and the buttons
 * follow. Build creates the objects, Initialize fills the names and hides the screen, and enabling
 * it resets it. SetMyWin has to come before OnUpdateScreen, which reads the outcome, stores old
 * and new scores and starts the first coroutine; each stage then leads to the next. The rematch
 * and disconnect handlers switch the badge, bubbles and buttons.
 */
#include "game/shop/MatchResultScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/account/PlayerData.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetting.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Golfer.h"
#include "game/core/SoundManager.h"
#include "game/core/TurnInfo.h"
#include "game/core/UIController.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"
#include "game/shop/ProfileLook.h"
#include "game/shop/ShopWidgets.h"
#include "game/texts/LanguageManager.h"

namespace Vantor::UI {

using Engine::GameObject;
using Engine::Vector2;

namespace {

constexpr int kFlyingCoins = 6;
// In the panel's coordinates; ShowCoinFx converts it to a column's by taking off the column's x.
constexpr Vector2 kPotAt{0, -250};
constexpr float kColumnX = 250, kPictureY = 360;
constexpr float kBubbleY = 100;  // above the screen's foot

// The fallback serves both when there is no language manager and when the manager returns an empty
// text for the key.
std::string UiText(const char* key, const char* fallback) {
    auto* lm = LanguageManager::InstanceOrNull();
    std::string text = lm ? lm->GetUIText(key) : std::string();
    return text.empty() ? fallback : text;
}

// Rounds to the nearest whole number, so 99.6 shows as 100 while a count is still short of its
// target.
std::string Whole(float value) { return std::to_string(static_cast<int>(std::lround(value))); }

void SetActive(const Engine::Ref<GameObject>& g, bool value) {
    if (g) g->SetActive(value);
}

// This device's participant sits in slot 0, the other in slot 1.
int SlotOf(const Player* p) {
    // The test is ownership, not the index in the connection list. With no network manager the
    // answer is slot 1.
    NetworkManager* net = NetworkManager::Instance();
    return net && p == net->GetOwnerPlayer() ? 0 : 1;
}

// False as well when there is no network manager, so such a game takes the path of one against
// another player.
bool IsComputerGame() {
    NetworkManager* net = NetworkManager::Instance();
    return net && net->GameType() == EGameType::AIPlay;
}

bool IsAllIn() {
    NetworkManager* net = NetworkManager::Instance();
    return net && net->IsAllIn();
}

GameObject* Bubble(Engine::World& w, GameObject* root, const char* name, const std::string& text) {
    GameObject* g = Engine::CreateUiObject(w, name, root);
    // Under the panel, at the foot of the screen: over no player's column, chest or button.
    ShopWidgets::Place(g, {0, kBubbleY}, {820, 110});
    auto* rt = g->GetComponent<Engine::RectTransform>();
    // The position counts from the anchors, so it is set again once they lie at the middle of the
    // screen's lower edge.
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->SetAnchoredPosition({0, kBubbleY});
    g->AddComponent<Engine::Image>()->sprite = "panel_card";
    ShopWidgets::Label(w, g, "Text", text, {0, 0}, {800, 100}, 36);
    return g;
}

}  // namespace

// The references set here are what the later methods switch and write to. Names and titles start
// empty, and Initialize has to run before a result is shown, since it also notes the score label's
// resting scale and colour.
MatchResultScreen* MatchResultScreen::Build(Engine::World& w, GameObject* parent) {
    GameObject* root = Engine::CreateUiObject(w, "RewardScreen", parent);
    auto* rt = root->GetComponent<Engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    root->AddComponent<Engine::Image>()->color = {0.118f, 0.227f, 0.373f, 0.85f};
    auto* s = root->AddComponent<MatchResultScreen>();
    // The callbacks hold this reference and not the raw pointer, so a click that arrives after the
    // screen is destroyed finds nothing and returns.
    Engine::Ref<MatchResultScreen> self(s);
    auto act = [self](void (MatchResultScreen::*f)()) {
        return [self, f] {
            if (MatchResultScreen* m = self.Get()) (m->*f)();
        };
    };

    // Once the opponent has left, its bubble says a tap anywhere leaves.
    root->AddComponent<Engine::Button>()->onClick.Add([self] {
        // The button stretches over the whole screen, so without this test a tap during the count
        // would leave at once.
        MatchResultScreen* m = self.Get();
        if (m && m->speechBubbleObj && m->speechBubbleObj->activeSelf()) m->OnBackButtonClick();
    });

    GameObject* panel = Engine::CreateUiObject(w, "Panel", root);
    ShopWidgets::Place(panel, {0, 0}, {980, 1500});
    panel->AddComponent<Engine::Image>()->sprite = "popup_panel";

    // The titles of a normal and of an "All In" game.
    GameObject* basic = Engine::CreateUiObject(w, "BasicTitle", panel);
    ShopWidgets::Place(basic, {0, 640}, {900, 140});
    s->ribbonImage = ShopWidgets::Picture(w, basic, "Ribbon", "btn_primary", {0, 0}, {820, 130});
    s->mapTitleText = ShopWidgets::Label(w, basic, "MapTitle", "", {0, 0}, {800, 120}, 64);
    s->mapTitleText->color = Engine::Color::white();
    s->basicTitleObj = basic;
    GameObject* allIn = Engine::CreateUiObject(w, "AllInTitle", panel);
    ShopWidgets::Place(allIn, {0, 640}, {900, 140});
    ShopWidgets::Picture(w, allIn, "Ribbon", "btn_warning", {0, 0}, {820, 130});
    s->allInMapTitleText = ShopWidgets::Label(w, allIn, "MapTitle", "", {0, 0}, {800, 120}, 64);
    s->allInMapTitleText->color = Engine::Color::white();
    s->AllInTitleObj = allIn;

    for (int slot = 0; slot < 2; ++slot) {
        PlayerUIProp& c = s->playerUIProp[static_cast<size_t>(slot)];
        GameObject* col = Engine::CreateUiObject(w, slot == 0 ? "Mine" : "Other", panel);
        // Slot 0 stands on the left at x -250, slot 1 on the right at x 250.
        ShopWidgets::Place(col, {slot == 0 ? -kColumnX : kColumnX, 0}, {440, 1200});
        GameObject* fx = Engine::CreateUiObject(w, "PictureFX", col);
        ShopWidgets::Place(fx, {0, kPictureY}, {300, 300});
        fx->AddComponent<Engine::Image>()->color = {1, 0.788f, 0.2f, 0.45f};
        c.pictureFX = fx;
        c.pictureFrame = ShopWidgets::Picture(w, col, "Frame", "frame_picture", {0, kPictureY},
                                              {240, 240});
        c.pictureImage = ShopWidgets::Picture(w, col, "Picture", "profile_default_0",
                                              {0, kPictureY}, {200, 200});
        GameObject* winner = Engine::CreateUiObject(w, "Winner", col);
        ShopWidgets::Place(winner, {0, kPictureY + 160}, {260, 90});
        winner->AddComponent<Engine::Image>()->sprite = "btn_confirm";
        ShopWidgets::Label(w, winner, "Text", "WIN", {0, 0}, {240, 80}, 48)->color =
            Engine::Color::white();
        c.winnerImageObj = winner;
        c.nameText = ShopWidgets::Label(w, col, "Name", "", {0, kPictureY - 160}, {420, 70}, 44);
        c.trophyImage = ShopWidgets::Picture(w, col, "Trophy", "badge_rank_1",
                                             {-110, kPictureY - 260}, {100, 100});
        c.scoreText = ShopWidgets::Label(w, col, "Score", "0", {50, kPictureY - 260}, {220, 90}, 60);
        // FillProfiles changes this to BEST for a LongHit match.
        c.ruleText = ShopWidgets::Label(w, col, "Rule", TOTAL, {0, kPictureY - 360}, {420, 60}, 36);
        c.distanceText =
            ShopWidgets::Label(w, col, "Distance", "0", {0, kPictureY - 425}, {420, 80}, 56);
        // The coins arrive on the picture from the pot below the columns.
        GameObject* coins = Engine::CreateUiObject(w, "CoinFX", col);
        // The holder has the column's centre and size, so the coins can be placed in column
        // coordinates.
        ShopWidgets::Place(coins, {0, 0}, {440, 1200});
        // No positions are needed yet: ShowCoinFx places the coins anew at each showing.
        for (int i = 0; i < kFlyingCoins; ++i)
            ShopWidgets::Picture(w, coins, "Coin" + std::to_string(i), "Coin", {}, {70, 70});
        c.coinFX = coins;
        GameObject* bound = Engine::CreateUiObject(w, "CoinBoundFX", col);
        ShopWidgets::Place(bound, {0, kPictureY}, {280, 280});
        bound->AddComponent<Engine::Image>()->color = {1, 0.788f, 0.2f, 0.3f};
        c.coinBoundFX = bound;
    }

    GameObject* draw = Engine::CreateUiObject(w, "Draw", panel);
    // At the height of the winner badges but centred between the columns, since a draw shows
    // neither badge.
    ShopWidgets::Place(draw, {0, kPictureY + 160}, {240, 100});
    draw->AddComponent<Engine::Image>()->sprite = "btn_warning";
    ShopWidgets::Label(w, draw, "Text", "DRAW", {0, 0}, {220, 90}, 52)->color =
        Engine::Color::white();
    s->drawImage = draw;

    GameObject* line = Engine::CreateUiObject(w, "LineEffect", panel);
    ShopWidgets::Place(line, {0, kPotAt.y + 100}, {820, 10});
    line->AddComponent<Engine::Image>()->color = ShopWidgets::Gold;
    s->lineEffectObj = line;
    ShopWidgets::Picture(w, panel, "PotCoin", "Coin", kPotAt + Vector2{-110, 0}, {90, 90});
    s->rewardCoinText =
        ShopWidgets::Label(w, panel, "Pot", "0", kPotAt + Vector2{40, 0}, {240, 100}, 64);

    s->rewardChestImage =
        ShopWidgets::Picture(w, panel, "Chest", "box_common", {0, -420}, {200, 200});
    GameObject* full = Engine::CreateUiObject(w, "ChestFull", panel);
    ShopWidgets::Place(full, {0, -540}, {820, 60});
    ShopWidgets::Label(w, full, "Text", UiText("REWARD_BOX_FULL", "Your reward box slots are full"),
                       {0, 0}, {820, 70}, 36)
        ->color = {0.898f, 0.282f, 0.302f, 1};
    s->rewardChestFullMessageObj = full;

    GameObject* bottom = Engine::CreateUiObject(w, "BottomButtons", panel);
    ShopWidgets::Place(bottom, {0, -655}, {900, 140});
    GameObject* back = ShopWidgets::Button(w, bottom, "Back", "btn_primary",
                                           UiText("BTN_REWARD_BACK", "BACK"), {-220, 0},
                                           {380, 130}, act(&MatchResultScreen::OnBackButtonClick));
    // Kept for itself because the button moves: x -220 beside the rematch button, 0 when it stands
    // alone.
    s->backButtonRectTr = back->GetComponent<Engine::RectTransform>();
    s->rematchButtonObj = ShopWidgets::Button(w, bottom, "Rematch", "btn_confirm",
                                              UiText("BTN_REWARD_REMATCH", "REMATCH"), {220, 0},
                                              {380, 130}, act(&MatchResultScreen::OnRematchButtonClick));
    s->bottomButtonObj = bottom;

    // Both bubbles share one place, so the handlers that show one hide the other.
    s->speechBubbleObj =
        Bubble(w, root, "LeftBubble", UiText("REWARD_EXIT_MESSAGE", "Your opponent has left"));
    s->rematchBubbleObj = Bubble(w, root, "RematchBubble", "REMATCH?");
    return s;
}

void MatchResultScreen::Initialize() {
    UIRewardScreen::Initialize();
    // Without a card's title (a game not started from a card) the map's own name.
    if (NetworkManager* net = NetworkManager::Instance()) {
        // Both titles get the map's name first; the selected card's title then replaces the one
        // that this kind of game shows.
        if (mapTitleText) mapTitleText->text = net->MatchMapName();
        if (allInMapTitleText) allInMapTitleText->text = net->MatchMapName();
    }
    // Without an account (a game played on its own) the screen has no card title, frames,
    // refund or ads.
    const PlayerData* account = PlayerData::InstanceOrNull();
    const std::optional<SelectedMapInfo> none;
    const std::optional<SelectedMapInfo>& selected = account ? account->SelectedMapInfo : none;
    if (IsAllIn()) {
        if (allInMapTitleText && selected) {
            allInMapTitleText->text = selected->titleName;
            allInMapTitleText->color = selected->titleColor;
        }
    } else if (const auto& map = selected) {
        if (mapTitleText) {
            mapTitleText->text = map->titleName;
            mapTitleText->color = map->titleColor;
        }
        // An empty sprite name keeps the ribbon from Build.
        if (ribbonImage && !map->ribbonSprite.empty()) ribbonImage->sprite = map->ribbonSprite;
    }
    FillProfiles();
    // UpdateScoreCount enlarges and recolours the winner's score, then puts these values back.
    // They must be read here, before the first count changes the label; slot 0's values serve both
    // columns, whose labels are built alike.
    if (Engine::Text* score = playerUIProp[0].scoreText.Get()) {
        originScoreTextScale = score->transform().localScale();
        originScoreTextColor = score->color;
    }
    isRewardFull = false;
    // Hidden last; the next activation runs OnEnable and with it Reset.
    gameObject().SetActive(false);
}

// Runs from Initialize and again for each result, so a player who was not connected the first time
// can still be filled in. A missing player leaves the column as it is.
void MatchResultScreen::FillProfiles() {
    NetworkManager* net = NetworkManager::Instance();
    if (!net) return;
    const PlayerData* account = PlayerData::InstanceOrNull();
    const bool longHit = net->MatchRuleType() == ERuleType::LongHit;
    for (int i = 0; i < net->ConnectPlayerCount(); ++i) {
        Player* p = net->GetPlayerByID(i);
        if (!p) continue;
        PlayerUIProp& c = playerUIProp[static_cast<size_t>(SlotOf(p))];
        const PlayerInfo& info = p->Info();
        if (c.nameText) c.nameText->text = info.name;
        if (c.pictureImage) c.pictureImage->sprite = ProfileLook::Picture(info.picture);
        if (c.pictureFrame && account)
            c.pictureFrame->sprite = account->GetPictureFrame(info.gradeRankNumber);
        // The sprite named in the player's own info comes first, then the account's image for the
        // score, and ProfileLook's choice for the score when there is no account.
        if (c.trophyImage)
            c.trophyImage->sprite = !info.rankSprite.empty() ? info.rankSprite
                                    : account ? account->GetRankImage(info.score)
                                              : ProfileLook::RankSprite(info.score);
        if (c.ruleText) c.ruleText->text = longHit ? BEST : TOTAL;
    }
}

void MatchResultScreen::OnEnable() { Reset(); }

// Returns the parts to their state before the first stage: the button group is hidden, with the
// rematch button switched on inside it. It also stops the coroutines, so the screen must be active
// before the sequence starts; enabling it later would cut the sequence off.
void MatchResultScreen::Reset() {
    for (PlayerUIProp& c : playerUIProp) {
        SetActive(c.pictureFX, false);
        SetActive(c.winnerImageObj, false);
        if (c.scoreText) c.scoreText->text = "0";
    }
    isRematchRequest = false;
    ShowCoinFx(winnerPlayerIndex == 0 ? 0 : 1, false);
    if (rewardChestImage) rewardChestImage->gameObject().SetActive(false);
    SetActive(rewardChestFullMessageObj, false);
    SetActive(drawImage, false);
    SetActive(bottomButtonObj, false);
    SetActive(lineEffectObj, false);
    SetActive(speechBubbleObj, false);
    SetActive(rematchBubbleObj, false);
    SetActive(rematchButtonObj, true);
    // Undoes HideRematchButtonAndCentreBack from an earlier result.
    if (backButtonRectTr) backButtonRectTr->SetAnchoredPositionX(-220);
    // An exit timer still waiting from an earlier result is stopped too, or it would announce a
    // departed opponent in the middle of the new one.
    StopAllCoroutines();
    countUp_.reset();
    exitTimer_.reset();
}

void MatchResultScreen::OnDisable() {
    SetActive(basicTitleObj, false);
    SetActive(AllInTitleObj, false);
    SetActive(drawImage, false);
}

void MatchResultScreen::SetMyWin(bool bMyWin, bool bDraw) { UIRewardScreen::SetMyWin(bMyWin, bDraw); }

// score1 is the new score of this device's player and score2 the other's, whatever their order in
// the connection list.
void MatchResultScreen::OnUpdateScreen(int score1, int score2, bool isDropPlayer) {
    UIRewardScreen::OnUpdateScreen(score1, score2, isDropPlayer);
    NetworkManager* net = NetworkManager::Instance();
    const bool allIn = IsAllIn();
    SetActive(AllInTitleObj, allIn);
    SetActive(basicTitleObj, !allIn);
    if (auto* controller = world().FindObjectOfType<UIController>()) controller->SetActiveBall(false);
    if (SoundManager* sounds = SoundManager::InstanceOrNull()) sounds->PlaySound("GameRewardScreen");
    // Called before the infos take the new scores below, so a rank image chosen by score is the
    // one for the old score.
    FillProfiles();

    Player* own = net ? net->GetOwnerPlayer() : nullptr;
    Player* other = net ? net->GetOtherPlayer() : nullptr;
    // Read before the infos are overwritten: the count runs from these values to score1 and
    // score2. A missing player counts from 0.
    prevMyScore = own ? own->Info().score : 0;
    prevOtherScore = other ? other->Info().score : 0;
    resultMyScore = score1;
    resultOtherScore = score2;
    if (own) own->Info().score = score1;
    if (other) other->Info().score = score2;

    PlayerData* account = PlayerData::InstanceOrNull();
    if (draw) {
        std::string map;
        if (GolfTeeManager* tees = GolfTeeManager::InstanceOrNull()) map = tees->CurrentTeeName;
        // The refund names the current tee; that name is empty when there is no tee manager.
        if (account) account->OnReturnEntryFee(map, allIn);
        SetActive(drawImage, true);
        // The timer runs after a draw whether the opponent was a computer or another player.
        StartExitTimer();
    } else {
        // Nobody is left to answer a rematch when the other player has dropped out.
        if (isDropPlayer) SetActive(rematchButtonObj, false);
        Player* winner = myWin ? own : other;
        // winnerPlayerIndex is a position in the connection list, not a column slot; it keeps its
        // old value when the winner is not found there.
        if (net)
            for (int i = 0; i < net->ConnectPlayerCount(); ++i)
                if (winner && net->GetPlayerByID(i) == winner) winnerPlayerIndex = i;
        // Three cases: against another player the loser's coins are checked, an All In computer
        // game offers no rematch, and any other computer game gets the timer that stages the
        // opponent's leaving.
        if (!IsComputerGame())
            SetResultCoinCheck();
        else if (allIn)
            SetActive(rematchButtonObj, false);
        else
            StartExitTimer();
        // A win only moves the value from 0 to 1; any other value is left alone.
        if (myWin && account && account->todayWin == 0) account->todayWin = 1;
        SetActive(playerUIProp[static_cast<size_t>(WinnerSlot())].winnerImageObj, true);
    }

    GameManager* gm = GameManager::Instance();
    for (int slot = 0; slot < 2; ++slot) {
        PlayerUIProp& c = playerUIProp[static_cast<size_t>(slot)];
        if (c.pictureImage) c.pictureImage->gameObject().SetActive(true);
        // The old scores stand here until UpdateScoreCount takes over, so the count starts from
        // what the player already sees.
        if (c.scoreText) c.scoreText->text = std::to_string(slot == 0 ? prevMyScore : prevOtherScore);
        Golfer* golfer = gm ? (slot == 0 ? gm->GetOwnerGolfer() : gm->GetOtherGolfer()) : nullptr;
        if (c.distanceText)
            c.distanceText->text =
                std::to_string(golfer ? golfer->TurnInfo().totalDistance : 0) + " " +
                UiText("GAME_UI_YDS", "YDS");
    }
    GameSetting* settings = GameSetting::InstanceOrNull();
    // The pot holds both players' fees, so a fee of 100 makes 200. Without settings it is 0, and
    // UpdateRewardCoin then has nothing to count down.
    pot_ = 2 * (settings ? settings->EntryFee() : 0);
    if (rewardCoinText) rewardCoinText->text = std::to_string(pot_);
    // The coroutines read the scores, the outcome and the pot, so all of them have to be set above
    // this line.
    StartCoroutine(ShowProfiles());
}

// Acts only for a player who did not win and whose account answers false to IsRematch: the match
// is told that the coins are out, and the rematch button goes.
void MatchResultScreen::SetResultCoinCheck() {
    const PlayerData* account = PlayerData::InstanceOrNull();
    if (myWin || !account || account->IsRematch()) return;
    NetworkManager* net = NetworkManager::Instance();
    if (Player* own = net ? net->GetOwnerPlayer() : nullptr) {
        // The server sends the Rpc itself, while a client has to go through the Cmd.
        if (net->IsServer())
            own->RpcOnCoinEmpty();
        else
            own->CmdOnCoinEmpty();
    }
    SetActive(rematchButtonObj, false);
}

void MatchResultScreen::StartExitTimer() {
    float wait = world().random.Range(ExitWaitMin, ExitWaitMax);
    Engine::Ref<MatchResultScreen> self(this);
    // The reference and the delay are parameters, not captures: a coroutine copies its parameters
    // into its own frame, while this temporary lambda is gone, with anything it captured, before
    // the wait ends.
    exitTimer_ = StartCoroutine([](Engine::Ref<MatchResultScreen> screen,
                                   float seconds) -> Engine::Routine {
        co_await Engine::WaitForSeconds{seconds};
        // From here the screen behaves as if the opponent had left: its bubble shows and a tap
        // anywhere leaves.
        if (MatchResultScreen* s = screen.Get()) s->OnDisconnectUI();
    }(self, wait));
}

// The wait equals the length of the tween, so the count begins as the pictures reach full size.
Engine::Routine MatchResultScreen::ShowProfiles() {
    for (PlayerUIProp& c : playerUIProp)
        if (c.pictureImage) {
            Engine::Transform& t = c.pictureImage->transform();
            t.SetLocalScale({0.6f, 0.6f, 1});
            Engine::Tweens::Scale(t, 1.f, ProfileShowSeconds);
        }
    co_await Engine::WaitForSeconds{ProfileShowSeconds};
    OnShowProfileComplete();
}

void MatchResultScreen::OnShowProfileComplete() {
    // The count and the winner's delayed glow run side by side; neither waits for the other.
    countUp_ = StartCoroutine(UpdateScoreCount());
    if (draw) return;
    Engine::Ref<Engine::GameObject> fx = playerUIProp[static_cast<size_t>(WinnerSlot())].pictureFX;
    // The glow is passed as a parameter for the same lifetime reason as in StartExitTimer, and
    // checked after the wait because it may be destroyed by then.
    StartCoroutine([](Engine::Ref<Engine::GameObject> glow) -> Engine::Routine {
        co_await Engine::WaitForSeconds{WinnerFxDelay};
        if (glow) glow->SetActive(true);
    }(fx));
}

Engine::Routine MatchResultScreen::UpdateScoreCount() {
    // The loser's column first, so the winner's rise ends the count. A draw has no winner:
    // the opponent's column counts first there too.
    const int winner = draw ? -1 : WinnerSlot();
    // Winner 1 gives the order 0, 1; winner 0 and a draw, which is -1, give 1, 0.
    const int order[2] = {winner == 1 ? 0 : 1, winner == 1 ? 1 : 0};
    for (int slot : order) {
        PlayerUIProp& c = playerUIProp[static_cast<size_t>(slot)];
        float from = static_cast<float>(slot == 0 ? prevMyScore : prevOtherScore);
        const float to = static_cast<float>(slot == 0 ? resultMyScore : resultOtherScore);
        // Equal scores take -1, but then neither half of the loop condition holds, so the label
        // goes straight to its final value.
        const float dir = from < to ? 1.f : -1.f;
        if (c.scoreText && slot == winner) {
            c.scoreText->color = ShopWidgets::Gold;
            c.scoreText->transform().SetLocalScale({1.2f, 1.2f, 1});
        }
        float t = 0;
        // Each frame covers a growing share of the remaining distance. With frames of 0.03
        // seconds, a count from 100 to 130 moves to 100.3 and then to about 100.9; after three
        // seconds t reaches 1 and closes the rest in one step. Stopping within half a point is
        // enough, since the exact score is written after the loop.
        while ((dir > 0 && from < to - 0.5f) || (dir < 0 && from > to + 0.5f)) {
            t += world().time.deltaTime / 3;
            from = from + (to - from) * std::min(t, 1.f);
            if (c.scoreText) c.scoreText->text = Whole(from);
            co_await Engine::NextFrame{};
        }
        if (c.scoreText) {
            c.scoreText->text = Whole(to);
            // The winner's label returns to the look noted in Initialize; the loser's was not
            // changed.
            c.scoreText->transform().SetLocalScale(originScoreTextScale);
            c.scoreText->color = originScoreTextColor;
        }
        if (c.trophyImage) Engine::Tweens::PunchScale(c.trophyImage->transform(), {0.3f, 0.3f, 0}, 0.3f, 2, 0.5f);
        co_await Engine::WaitForSeconds{StepPause};
    }
    countUp_.reset();
    SetActive(lineEffectObj, true);
    co_await Engine::WaitForSeconds{LineShowSeconds};
    // The line is still on at this point; the next stage switches it off as its first step.
    OnLineEffectNotify();
}

// Hiding just switches the parts off. Showing also puts the coins back at the pot and sends them
// off again, so the effect can be replayed for a later result.
void MatchResultScreen::ShowCoinFx(int slot, bool show) {
    PlayerUIProp& c = playerUIProp[static_cast<size_t>(slot)];
    SetActive(c.coinBoundFX, show);
    if (!c.coinFX) return;
    c.coinFX->SetActive(show);
    if (!show) return;
    // From the pot (in the column's space) up to the picture, one after the other.
    const Vector2 pot = kPotAt - Vector2{slot == 0 ? -kColumnX : kColumnX, 0};
    // In column coordinates the pot lies at (250, -250) for slot 0 and (-250, -250) for slot 1.
    // The coins start 30 to the left of it, on it or 30 to the right. They leave together but
    // travel for 0.4 to 0.9 seconds, so they land a tenth of a second apart.
    for (int i = 0; i < c.coinFX->childCount(); ++i) {
        auto* rt = c.coinFX->GetChild(i)->GetComponent<Engine::RectTransform>();
        rt->SetAnchoredPosition(pot + Vector2{static_cast<float>(i % 3 - 1) * 30, 0});
        Engine::Tweens::AnchorPos(*rt, {0, kPictureY}, 0.4f + 0.1f * static_cast<float>(i));
    }
}

void MatchResultScreen::OnLineEffectNotify() { StartCoroutine(UpdateRewardCoin()); }

Engine::Routine MatchResultScreen::UpdateRewardCoin() {
    SetActive(lineEffectObj, false);
    SoundManager* sounds = SoundManager::InstanceOrNull();
    // A draw has no winning column, so coins fly to both.
    if (draw) {
        ShowCoinFx(0, true);
        ShowCoinFx(1, true);
    } else {
        ShowCoinFx(WinnerSlot(), true);
    }
    if (sounds) sounds->PlaySound("CoinDrop", false, true);
    co_await Engine::WaitForSeconds{StepPause};
    // The pot empties into the winner's picture.
    float value = static_cast<float>(pot_), t = 0;
    // The easing is that of the score count: with frames of 0.03 seconds 200 falls to 198 and then
    // to about 194, and after three seconds t is 1 and the value 0. A pot of 0 skips the loop.
    while (value > 0.1f) {
        t += world().time.deltaTime / 3;
        value = value * (1 - std::min(t, 1.f));
        if (rewardCoinText) rewardCoinText->text = Whole(value);
        co_await Engine::NextFrame{};
    }
    if (rewardCoinText) rewardCoinText->text = "0";
    co_await Engine::WaitForSeconds{StepPause};
    // Both columns are switched off, so a win and a draw need no separate case here.
    ShowCoinFx(0, false);
    ShowCoinFx(1, false);
    if (sounds) sounds->StopLoopSound(true, 0.5f);
    SetActive(lineEffectObj, true);
    co_await Engine::WaitForSeconds{StepPause};
    if (rewardChestImage) {
        // Entry 1 goes with the message that the slots are full, entry 0 with the other case.
        // Either picture appears only when isRewardShow is set.
        rewardChestImage->sprite = listRewardChestSprite[isRewardFull ? 1 : 0];
        rewardChestImage->gameObject().SetActive(isRewardShow);
    }
    SetActive(rewardChestFullMessageObj, isRewardShow && isRewardFull);
    if (isRewardShow && rewardChestImage) {
        Engine::Transform& t2 = rewardChestImage->transform();
        t2.SetLocalScale({0.2f, 0.2f, 1});
        Engine::Tweens::Scale(t2, 1.f, ChestShowSeconds);
    }
    // Waits for the chest to finish growing; without a chest there is only the usual pause before
    // the buttons.
    co_await Engine::WaitForSeconds{isRewardShow ? ChestShowSeconds : StepPause};
    SetActiveBottomButtons();
}

// With an account the buttons wait for the interstitial's callback, whose result is ignored, so
// either answer brings them up. The callback holds only the button group and checks it, because
// the screen may be destroyed before the answer comes. Without an account they appear at once.
void MatchResultScreen::SetActiveBottomButtons() {
    Engine::Ref<Engine::GameObject> buttons = bottomButtonObj;
    PlayerData* account = PlayerData::InstanceOrNull();
    if (!account) return SetActive(buttons, true);
    account->OnShowinterstitial([buttons](bool) {
        if (buttons) buttons->SetActive(true);
    });
}

void MatchResultScreen::OnBackButtonClick() {
    if (GameManager* gm = GameManager::Instance()) gm->ReturnToMainScene();
}

void MatchResultScreen::OnRematchButtonClick() {
    // A computer opponent cannot answer a request, so the tap does nothing.
    if (IsComputerGame()) return;
    NetworkManager* net = NetworkManager::Instance();
    Player* own = net ? net->GetOwnerPlayer() : nullptr;
    if (!own) return;
    // This player is marked ready first and the request is shown after that, with the same split
    // between server and client as in SetResultCoinCheck.
    own->CmdSetRematchReady();
    if (net->IsServer())
        own->RpcShowRematchUI();
    else
        own->CmdShowRematchUI();
}

void MatchResultScreen::OnShowRematchUI() {
    UIRewardScreen::OnShowRematchUI();
    // Slot 1 can carry the badge only when this player did not win; a winner's own badge in slot 0
    // stays.
    if (!myWin) SetActive(playerUIProp[1].winnerImageObj, false);
    SetActive(rematchBubbleObj, true);
    SetActive(speechBubbleObj, false);
}

// The back button moves to the middle to fill the gap; Reset puts both buttons back for the next
// result.
void MatchResultScreen::HideRematchButtonAndCentreBack() {
    SetActive(rematchButtonObj, false);
    if (backButtonRectTr) backButtonRectTr->SetAnchoredPositionX(0);
}

void MatchResultScreen::OnHideRematchButton() {
    UIRewardScreen::OnHideRematchButton();
    HideRematchButtonAndCentreBack();
}

// StartExitTimer ends here as well, so a computer opponent leaves the way a real one does. Showing
// the bubble also makes the full-screen button respond, and removing the rematch button keeps a
// request from going to nobody.
void MatchResultScreen::OnDisconnectUI() {
    UIRewardScreen::OnDisconnectUI();
    if (!myWin) SetActive(playerUIProp[1].winnerImageObj, false);
    SetActive(rematchBubbleObj, false);
    SetActive(speechBubbleObj, true);
    HideRematchButtonAndCentreBack();
}

void MatchResultScreen::ReciveRematchRequest() {
    UIRewardScreen::ReciveRematchRequest();
    // Reset clears the flag, so a request does not carry over to the next result.
    isRematchRequest = true;
}

}  // namespace Vantor::UI
