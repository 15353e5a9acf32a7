/*
 * Shows the state of a match and builds the widgets it is shown on. Build creates the object tree
 * and fills the references; Initialize then looks up the wind, avatar and popup and stores the
 * gauge's normal colour. SetupAttribute reads the round time, which SetCurrentTurnProfile turns
 * into MaxTurnTime, the divisor of the gauge in OnUpdateTimer. SetCurrentTurnProfile also sets
 * drawIndex, and timer, distance and dot calls that carry no panel index act on that slot, so it
 * has to run before them on a change of turn. Driver records are kept per player and put on the
 * sliding panel when a turn starts.
 */
#include "game/ui/GameHUD.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetting.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchInventory.h"
#include "game/core/MatchParticipant.h"
#include "game/core/UIWind.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/CountDownPopup.h"
#include "game/ui/HudWidgets.h"
#include "game/ui/LabelFit.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIAvatar.h"

namespace Vantor::UI {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

namespace {

constexpr int kDriverCategory = 3;
const Color kRed{1, 0, 0, 1};

// Compares the grade with "t1" to "t5" in turn: "t3" matches at i = 2 and gives "HERO". An empty
// or unknown grade falls through to "BASIC".
std::string GradeName(const std::string& grade) {
    static const char* const names[] = {"BASIC", "RARE", "HERO", "EPIC", "LEGEND"};
    for (int i = 0; i < 5; ++i)
        if (grade == "t" + std::to_string(i + 1)) return names[i];
    return names[0];
}

std::string Whole(int value) { return std::to_string(value); }

}  // namespace

// The gauge empties and the read-out clears either way; they show while the turn runs.
static void ShowTimer(GameHUD::ProfileAttribute& p, bool shown) {
    if (p.timerImage) {
        p.timerImage->SetFillAmount(0);
        p.timerImage->gameObject().SetActive(shown);
    }
    if (p.timerText) {
        p.timerText->text.clear();
        p.timerText->gameObject().SetActive(shown);
    }
    // The text was just cleared, so the disc has nothing to back in either case; SetReadout brings
    // it back with the first number.
    if (p.timerTextBack) p.timerTextBack->SetActive(false);
}

void GameHUD::ProfileAttribute::SetActiveTimer() { ShowTimer(*this, true); }
void GameHUD::ProfileAttribute::SetDisableTimer() { ShowTimer(*this, false); }

void GameHUD::ProfileAttribute::SetReadout(const std::string& text) {
    if (timerText) timerText->text = text;
    // The disc needs both a non-empty text and a label that is switched on, so a read-out written
    // after SetDisableTimer does not leave a bare disc on the panel.
    if (timerTextBack) timerTextBack->SetActive(!text.empty() && timerText &&
                                                timerText->gameObject().activeSelf());
}

MatchAvatar* GameHUD::Avatar() const { return avatarComp.Get(); }

void GameHUD::Initialize() {
    UIBase::Initialize();
    // A wind component on this object wins over one among the children; a reference filled
    // beforehand skips both searches.
    if (!WindComp) WindComp = GetComponent<UIWind>();
    if (!WindComp) WindComp = GetComponentInChildren<UIWind>(true);
    InterfaceManager* im = InterfaceManager::InstanceOrNull();
    if (!avatarComp && im) avatarComp = im->GetUIComponent<UIAvatar>("avatar");
    bool longHit = MatchConnection::Of(world()).MatchRuleType() == ERuleType::LongHit;
    for (ProfileAttribute& p : profileList) {
        p.SetDisableTimer();
        if (p.textDistance1) p.textDistance1->text = longHit ? "DIST" : "BEST";
        if (p.textDistance2) p.textDistance2->text = longHit ? "BEST" : "TOTAL";
    }
    // Read from slot 0 and used for both panels, which BuildProfile gives the same gauge colour.
    // OnUpdateTimer tints the gauge red, so the colour has to be read before a turn runs.
    if (profileList[0].timerImage) originTimerColor = profileList[0].timerImage->color;
    if (im) countDownPopup = im->GetPopupComponent<CountDownPopup>("CountDown");
}

// Has to run before the first SetCurrentTurnProfile, or that turn is measured against the default
// of 60.
void GameHUD::SetupAttribute() { initMaxTime = GameSetting::Instance()->RoundTime(); }

// Moves the HUD to the other golfer: picks the slot, restarts its timer, works out the turn's
// time, then updates the avatar, the driver panel and the turn markers.
void GameHUD::SetCurrentTurnProfile(bool isMyTurn) {
    drawIndex = isMyTurn ? 0 : 1;
    ProfileAttribute& current = profileList[drawIndex];
    current.SetActiveTimer();
    if (current.timerImage) current.timerImage->color = originTimerColor;
    // OnUpdateTimer clamps time to zero or more, so no second can equal -1 and the first one
    // inside the warning time is drawn as new.
    prevSec = -1;
    isChangedTimerColor = false;

    // Without an avatar component the turn lasts the plain round time; with one, its result for
    // the golfer to move replaces it.
    MaxTurnTime = initMaxTime;
    if (avatarComp) MaxTurnTime = avatarComp->GetTimeBonus(initMaxTime, isMyTurn);
    if (avatarComp) avatarComp->SetCurrentAvatar(isMyTurn);
    SetDriverInfo(isMyTurn);
    if (myTurnImage && enemyTurnImage) {
        myTurnImage->SetActive(isMyTurn);
        enemyTurnImage->SetActive(!isMyTurn);
    }
    // (0 + 1) % 2 is 1 and (1 + 1) % 2 is 0, so this is the waiting golfer's slot and its gauge
    // goes dark.
    profileList[(drawIndex + 1) % 2].SetDisableTimer();
}

// Takes the time left in the turn. The gauge moves on each call, while the number, the red tint
// and the popup work in whole seconds and compare with prevSec to tell a new second from a
// repeated one.
void GameHUD::OnUpdateTimer(float currentTime) {
    ProfileAttribute& p = profileList[drawIndex];
    float t = std::max(0.f, currentTime);
    if (t <= 0) {
        if (p.timerImage) p.timerImage->gameObject().SetActive(false);
        p.SetReadout({});
        if (countDownPopup) countDownPopup->Hide(false);
    }
    // The share of time left, with a turn time of zero or less giving 0 instead of a division by
    // zero. With MaxTurnTime 60 and 15 left, k is 0.25 and the gauge is filled to 0.75, so it
    // fills up as time runs out.
    float k = MaxTurnTime > 0 ? std::clamp(t / MaxTurnTime, 0.f, 1.f) : 0.f;
    if (p.timerImage) p.timerImage->SetFillAmount(1 - k);
    // Under the default rounding mode 10.5 and 9.5 both give 10, while 0.5 gives 0, so the zero
    // second starts half a second before the time is up.
    int s = static_cast<int>(std::nearbyint(t));  // halves to even
    // Outside the warning time just the gauge moves. With warningTime at 10 the first number
    // appears once the time left has dropped to 10.5.
    if (s > warningTime) return;
    float step = world().time.fixedDeltaTime;
    if (s == prevSec) {
        if (p.timerText) {
            Engine::Transform& tr = p.timerText->transform();
            float x = tr.localScale().x;
            // Within a second the number shrinks from 1.5 towards 0.6 by a fraction of the
            // remaining distance. With a step of 0.02 the fraction is 0.04, so 1.5 becomes 1.5 -
            // 0.9 * 0.04 = 1.464. The clamp keeps a long step from overshooting 0.6.
            float scale = x + (0.6f - x) * std::clamp(2 * step, 0.f, 1.f);
            tr.SetLocalScale({scale, scale, scale});
        }
        // Fades the red back towards the normal colour until the next second paints it red again,
        // which makes the gauge pulse.
        if (isChangedTimerColor && p.timerImage)
            p.timerImage->color = Color::Lerp(p.timerImage->color, originTimerColor, step);
    } else {
        if (p.timerText) {
            p.timerText->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
        }
        p.SetReadout(Whole(s));
        // The red pulse belongs to the second half of the warning: with warningTime at 10, second
        // 6 stays normal and 5 turns red.
        isChangedTimerColor = warningTime * 0.5f >= static_cast<float>(s);
        if (isChangedTimerColor && p.timerImage) p.timerImage->color = kRed;
    }
    // The popup changes once per second from 5 down. The first call at second 0 shows an empty
    // text, and the following ones, where s equals prevSec, take the other branch and hide the
    // popup.
    if (s <= 5 && s != prevSec && countDownPopup) {
        countDownPopup->Show(false, s <= 0 ? std::string() : Whole(s));
    } else if (s <= 0 && countDownPopup) {
        countDownPopup->Hide(false);
    }
    // Stored last, because both the number and the popup above compare with the previous call's
    // second.
    prevSec = s;
}

// Acts on the slot drawIndex still points at. Sliding the driver panel out also clears
// isDriverAnim, without which the next turn's SlideDriverPanel(true) would return early and not
// slide it in.
void GameHUD::HideTimer() {
    ProfileAttribute& p = profileList[drawIndex];
    // The last seconds may have left the gauge red or partly faded.
    if (p.timerImage) p.timerImage->color = originTimerColor;
    p.SetDisableTimer();
    SetAnimDriverUI(false);
    if (countDownPopup) countDownPopup->Hide(false);
}

// The arguments go to the first and second figure by position, whatever the rule: the first one
// stands beside "DIST" under LongHit and beside "BEST" otherwise.
void GameHUD::OnUpdateDistanceUI(int bestDist, int totalDist) {
    ProfileAttribute& p = profileList[drawIndex];
    if (p.textDistanceValue1) p.textDistanceValue1->text = Whole(bestDist);
    if (p.textDistanceValue2) p.textDistanceValue2->text = Whole(totalDist);
    GameManager* gm = GameManager::Instance();
    const MatchConnection& net = MatchConnection::Of(world());
    // Results go to the leaderboard just for this device's own turn, and not from single or test
    // play.
    if (gm && gm->IsMyTurn() && !net.IsSinglePlay() && !net.IsTestPlay())
        MatchAccount::Of(world()).UpdateDistanceLeaderboard(
            net.MatchRuleType(), static_cast<float>(bestDist), static_cast<float>(totalDist));
}

// Writes ready-made texts to a given slot, whoever's turn it is, and leaves the leaderboard alone.
void GameHUD::OnUpdateDistanceUI(int profileIndex, const std::string& strDistValue1,
                                 const std::string& strDistValue2) {
    if (profileIndex < 0 || profileIndex > 1) return;
    ProfileAttribute& p = profileList[profileIndex];
    if (p.textDistanceValue1) p.textDistanceValue1->text = strDistValue1;
    if (p.textDistanceValue2) p.textDistanceValue2->text = strDistValue2;
}

// The dot methods all paint through here. A slot, index or image that does not exist is ignored,
// so callers may ask for the dot after the last one: with four dots, index 4 does nothing.
void GameHUD::DrawDot(int profileIndex, int arrayIndex, ECountColor color) {
    if (profileIndex < 0 || profileIndex > 1 || arrayIndex < 0) return;
    auto& dots = profileList[profileIndex].ballCountImages;
    if (arrayIndex >= static_cast<int>(dots.size()) || !dots[arrayIndex]) return;
    // The enum value is the index into countColorImage, so the order of the two has to stay the
    // same.
    dots[arrayIndex]->sprite = countColorImage[static_cast<int>(color)];
}

// No colour is stored apart from the sprite, so the answer comes from finding the dot's sprite
// name in countColorImage. The four names have to differ, or the lower index would be reported.
GameHUD::ECountColor GameHUD::DotColor(int profileIndex, int arrayIndex) const {
    if (profileIndex < 0 || profileIndex > 1 || arrayIndex < 0) return ECountColor::Gray;
    const auto& dots = profileList[profileIndex].ballCountImages;
    if (arrayIndex >= static_cast<int>(dots.size()) || !dots[arrayIndex]) return ECountColor::Gray;
    for (int c = 0; c < 4; ++c)
        if (dots[arrayIndex]->sprite == countColorImage[c]) return static_cast<ECountColor>(c);
    return ECountColor::Gray;
}

static GameHUD::ECountColor FieldColor(bool field) {
    return field ? GameHUD::ECountColor::Green : GameHUD::ECountColor::Red;
}

// Repaints the current golfer's row from the results so far. Two results with bNext colour dots 0
// and 1 and mark dot 2 yellow; dots beyond that keep the colour they had.
void GameHUD::DrawBallCount(const std::vector<bool>& IsFields, bool bNext) {
    for (size_t i = 0; i < IsFields.size(); ++i)
        DrawDot(drawIndex, static_cast<int>(i), FieldColor(IsFields[i]));
    if (bNext) DrawDot(drawIndex, static_cast<int>(IsFields.size()), ECountColor::Yellow);
}

// The type of the second argument picks the overload: an int names the slot to paint, a bool asks
// for the yellow marker on the current slot.
void GameHUD::DrawBallCount(const std::vector<bool>& IsFields, int index) {
    for (size_t i = 0; i < IsFields.size(); ++i)
        DrawDot(index, static_cast<int>(i), FieldColor(IsFields[i]));
}

void GameHUD::DrawBallCount(bool bField, int currentCount, bool bNext) {
    // This check has to come first, since the next line indexes profileList before DrawDot could
    // reject the slot.
    if (drawIndex < 0 || drawIndex > 1) return;
    if (currentCount >= static_cast<int>(profileList[drawIndex].ballCountImages.size())) return;
    DrawDot(drawIndex, currentCount, FieldColor(bField));
    if (bNext) DrawDot(drawIndex, currentCount + 1, ECountColor::Yellow);
}

// Counts the shots itself: the first call after Reset colours dot 0 and marks dot 1 yellow.
// ballCount is a single counter for both slots, and the vector overloads do not move it.
void GameHUD::DrawBallCount(bool isField) {
    DrawDot(drawIndex, ballCount, FieldColor(isField));
    ++ballCount;
    DrawDot(drawIndex, ballCount, ECountColor::Yellow);
}

void GameHUD::DrawBallCountIndex(int profileIndex, int arrayIndex, bool isSucces) {
    DrawDot(profileIndex, arrayIndex, FieldColor(isSucces));
}

void GameHUD::DrawCurrentBallCount(int profileIndex, int index) {
    DrawDot(profileIndex, index, ECountColor::Yellow);
}

void GameHUD::DrawInitBallCount(int profileIndex, int arrayIndex) {
    DrawDot(profileIndex, arrayIndex, ECountColor::Yellow);
}

// Fills both panels from the match's participants. It marks the first dot as next, so a Reset has
// to come before it, because Reset paints the dots gray again.
void GameHUD::SetupProfileUI() {
    const MatchConnection& net = MatchConnection::Of(world());
    if (net.ConnectPlayerCount() <= 1 && profileList[1].profileFrame)
        profileList[1].profileFrame->SetActive(false);
    const MatchCatalog& catalog = MatchCatalog::Of(world());
    for (int slot = 0; slot < 2; ++slot) {
        MatchParticipant* who = slot == 0 ? net.OwnParticipant() : net.OtherParticipant();
        // A participant that is not there yet leaves its panel on the waiting disc, and a later
        // call can fill it in.
        if (!who) continue;
        ProfileAttribute& p = profileList[slot];
        std::string picture = who->ProfilePicture();
        if (p.pictureImage) {
            // Players without a picture of their own get default picture 0.
            p.pictureImage->sprite =
                picture.empty() ? MatchAccount::Of(world()).GetDefaultProfilePicture(0) : picture;
            p.pictureImage->gameObject().SetActive(true);
        }
        if (p.playerFlag) {
            p.playerFlag->sprite = catalog.GetFlagSprite(who->CountryCode());
            p.playerFlag->gameObject().SetActive(true);
        }
        if (p.pictureFrame) p.pictureFrame->sprite = catalog.GetPictureFrame(who->GradeRankNumber());
    }
    DrawDot(drawIndex, 0, ECountColor::Yellow);
}

// Clears figures, dots and the shot counter. The timer, drawIndex and the driver records stay as
// they are.
void GameHUD::Reset() {
    for (ProfileAttribute& p : profileList) {
        if (p.textDistanceValue1) p.textDistanceValue1->text = "0";
        if (p.textDistanceValue2) p.textDistanceValue2->text = "0";
    }
    for (int slot = 0; slot < 2; ++slot)
        for (size_t i = 0; i < profileList[slot].ballCountImages.size(); ++i)
            DrawDot(slot, static_cast<int>(i), ECountColor::Gray);
    ballCount = 0;
}

GameHUD::UsedDriverInfo GameHUD::MakeDriverInfo(const std::string& driverId,
                                                const std::string& level) const {
    UsedDriverInfo info;
    info.driverId = driverId;
    info.upgradeLevel = level;
    const MatchCatalog& catalog = MatchCatalog::Of(world());
    std::optional<std::string> name = catalog.GetCatalogDisplayName(driverId);
    // A driver the catalog does not know still gives a record, with just its id and level. Its
    // empty imageSprite makes SetDriverInfo hide the picture.
    if (!name) return info;
    info.displayName = *name;
    std::string image = catalog.GetCatalogCustomData(driverId, "imagename");
    // Without an "imagename" entry the default driver's id serves as the sprite name.
    info.imageSprite = image.empty() ? MatchAccount::Of(world()).GetDefaultDriverId() : image;
    std::string grade = catalog.GetCatalogCustomData(driverId, "grade");
    // The grade's name in the current language, else its English name.
    LanguageManager* lm = LanguageManager::InstanceOrNull();
    info.gradeName = lm ? lm->GetItemGrade(grade) : std::string();
    if (info.gradeName.empty()) info.gradeName = GradeName(grade);
    info.gradeColor = HudWidgets::GradeColor(grade);
    return info;
}

void GameHUD::SetMyPlayerDriverInfo() {
    std::string id = MatchCatalog::Of(world()).GetSelectCatalogItem(kDriverCategory);
    if (id.empty()) {
        world().log.Warning("Find Not Driver ID");
        // The fallback means a record is made even when no driver is selected.
        id = MatchAccount::Of(world()).GetDefaultDriverId();
    }
    // The held instance's upgrade level ("ul"); 1 when not held.
    int level = MatchInventory::Of(world()).GetItemUpgradeLevel(id);
    myUsedDriverInfo = MakeDriverInfo(id, std::to_string(level));
}

// Until this is called yourUsedDriverInfo is empty, and SetDriverInfo returns early on the
// opponent's turn.
void GameHUD::SetOtherPlayerDriverInfo(const std::string& driverId, const std::string& driverLevel) {
    yourUsedDriverInfo = MakeDriverInfo(driverId, driverLevel);
}

void GameHUD::SetDriverInfo(bool isMyTurn) {
    // A game without an opponent (the tutorial, a challenge) exchanges no items: this
    // device's own driver is known here all the same.
    if (isMyTurn && !myUsedDriverInfo) SetMyPlayerDriverInfo();
    // Chosen after the record above may have been made, so a first own turn already finds it
    // filled.
    const std::optional<UsedDriverInfo>& info = isMyTurn ? myUsedDriverInfo : yourUsedDriverInfo;
    if (!animDriverUI || !info) return;
    if (imageDriver) {
        imageDriver->sprite = info->imageSprite;
        // A driver the catalog lacks has no picture: none rather than a blank square.
        imageDriver->gameObject().SetActive(!info->imageSprite.empty());
    }
    if (textDriverDisplayName) {
        if (LanguageManager* lm = LanguageManager::InstanceOrNull())
            lm->SetControlItemDisplayName(textDriverDisplayName.Get(), info->displayName,
                                          kDriverCategory);
        else
            textDriverDisplayName->text = info->displayName;
        // Runs after the text is set, because the fit depends on what the label holds.
        // driverNameSize keeps the size from before fitting, so that a long name does not leave
        // later ones small.
        LabelFit::OneLine(*textDriverDisplayName, driverNameSize);
    }
    if (textDriverUpgradeLevel) textDriverUpgradeLevel->text = "LV." + info->upgradeLevel;
    if (textDriverGrade) {
        textDriverGrade->text = info->gradeName;
        textDriverGrade->color = info->gradeColor;
        LabelFit::OneLine(*textDriverGrade, driverGradeSize);
    }
    SlideDriverPanel(true);
}

void GameHUD::SetAnimDriverUI(bool isActive) {
    if (!animDriverUI) {
        world().log.Error("Driver Info UI Null");
        return;
    }
    // Not an empty panel for a golfer whose driver is not known yet.
    if (isActive && !(drawIndex == 0 ? myUsedDriverInfo : yourUsedDriverInfo)) return;
    SlideDriverPanel(isActive);
}

// Both callers check animDriverUI first, as it is used here without a test. Asking for the state
// the panel already has returns at once and so does not start the tween again.
void GameHUD::SlideDriverPanel(bool isActive) {
    if (isActive == isDriverAnim) return;
    isDriverAnim = isActive;
    animDriverUI->SetBool("isShow", isActive);
    if (Engine::RectTransform* rt = driverPanelRectTr.Get())
        Engine::Tweens::AnchorPosX(*rt, isActive ? driverShownX : driverHiddenX, 0.25f);
}

}  // namespace Vantor::UI

namespace Vantor::UI {

namespace {

const Color kOwnColor{0.18f, 0.49f, 0.965f, 1};       // #2E7DF6
const Color kOpponentColor{0.898f, 0.282f, 0.302f, 1};  // #E5484D
const Color kInk{0.118f, 0.165f, 0.22f, 1};            // #1E2A38
const Color kGauge{0.176f, 0.722f, 0.298f, 1};          // #2DB84C
const Color kWaiting{0.118f, 0.227f, 0.373f, 0.2f};    // #1E3A5F at 20 %

// One player panel at the top of the screen; the opponent's mirrors this device's.
GameHUD::ProfileAttribute BuildProfile(Engine::World& w, GameObject* hud, int slot, int dots,
                                       Engine::Ref<GameObject>& turnImage) {
    GameHUD::ProfileAttribute p;
    float side = slot == 0 ? -1.f : 1.f;  // where the picture sits in the panel
    const Vector2 size{480, 236};
    // Both centres are measured from the top left corner: x is 48 + 240 = 288 for slot 0 and 1080
    // - 48 - 240 = 792 for slot 1, with y at -96 - 118 = -214.
    const Vector2 at{slot == 0 ? 48 + size.x / 2 : 1080 - 48 - size.x / 2, -96 - size.y / 2};
    Color colour = slot == 0 ? kOwnColor : kOpponentColor;

    // The turn marker: the panel of the golfer to move glows in its player's colour.
    Engine::Image* glow = HudWidgets::Picture(w, hud, slot == 0 ? "MyTurn" : "EnemyTurn",
                                              "panel_card", at, size + Vector2{24, 24},
                                              {colour.r, colour.g, colour.b, 0.9f}, {0, 1});
    turnImage = &glow->gameObject();
    // Both markers start hidden; SetCurrentTurnProfile switches one on and the other off.
    glow->gameObject().SetActive(false);

    GameObject* panel = &HudWidgets::Picture(w, hud, slot == 0 ? "MyProfile" : "OtherProfile",
                                             "panel_card", at, size, Color::white(), {0, 1})
                             ->gameObject();
    p.profileFrame = panel;
    HudWidgets::Picture(w, panel, "Band", "panel_card", {0, size.y / 2 - 14}, {size.x - 40, 12},
                        colour);

    // The picture sits at x = -140 in slot 0 and 140 in slot 1. The gauge is 196 wide and the
    // frame 168, which leaves a ring of 14 for the time to show.
    const Vector2 pic{side * 140, 14};
    p.timerImage = HudWidgets::Picture(w, panel, "Timer", "img_timer_gauge", pic, {196, 196}, kGauge);
    p.timerImage->type = Engine::Image::Type::Filled;
    p.timerImage->fillMethod = Engine::Image::FillMethod::Radial360;
    p.timerImage->fillOrigin = 2;  // from the top
    // Until the game's profiles are known the panel waits on an empty disc: a stand-in face
    // would pass for one of the players.
    HudWidgets::Picture(w, panel, "PictureWait", "img_timer_fill", pic, {150, 150}, kWaiting);
    p.pictureImage = HudWidgets::Picture(w, panel, "Picture", "", pic, {150, 150});
    p.pictureImage->gameObject().SetActive(false);
    p.pictureFrame = HudWidgets::Picture(w, panel, "Frame", "frame_picture", pic, {168, 168});
    p.playerFlag = HudWidgets::Picture(w, panel, "Flag", "flag_UN", pic + Vector2{side * -58, -58},
                                       {66, 46});
    // SetupProfileUI shows the flag once the player's country is known; "flag_UN" only holds the
    // place.
    p.playerFlag->gameObject().SetActive(false);
    Engine::Image* disc = HudWidgets::Picture(w, panel, "TimerBack", "img_timer_fill", pic,
                                              {112, 112}, {kInk.r, kInk.g, kInk.b, 0.6f});
    p.timerTextBack = &disc->gameObject();
    disc->gameObject().SetActive(false);
    p.timerText = HudWidgets::Label(w, panel, "TimerText", pic, {112, 112}, 64, Color::white(), true);

    // This is 90 in slot 0 and -90 in slot 1. The label stays left of its value in both: x = 20
    // and 150 in slot 0, -160 and -30 in slot 1.
    float figures = side * -90;  // the figures take the other half of the panel
    p.textDistance1 = HudWidgets::Label(w, panel, "Label1", {figures - 70, 66}, {130, 50}, 30, kInk);
    p.textDistanceValue1 =
        HudWidgets::Label(w, panel, "Value1", {figures + 60, 66}, {150, 60}, 48, kInk, true);
    p.textDistance2 = HudWidgets::Label(w, panel, "Label2", {figures - 70, 4}, {130, 50}, 30, kInk);
    p.textDistanceValue2 =
        HudWidgets::Label(w, panel, "Value2", {figures + 60, 4}, {150, 60}, 48, kInk, true);
    p.textDistanceValue1->text = p.textDistanceValue2->text = "0";
    // The distance between the first and last dot centres, used to centre the row on the figures.
    // Four dots give 56 * 3 = 168, so in slot 0 they stand at x = 6, 62, 118 and 174.
    float dotsWidth = 56.f * static_cast<float>(dots - 1);
    for (int i = 0; i < dots; ++i)
        p.ballCountImages.push_back(HudWidgets::Picture(
            w, panel, "Dot" + std::to_string(i), "hud_dot_gray",
            {figures - dotsWidth / 2 + 56.f * static_cast<float>(i), -70}, {44, 44}));
    return p;
}

}  // namespace

// Creates and wires the objects but does not call Initialize, which needs these references in
// place. The panels start without names, pictures or a running turn.
GameHUD* GameHUD::Build(Engine::World& w, GameObject* parent, UIAvatar* avatar, int dots) {
    GameObject* root = HudWidgets::Node(w, parent, "GameHUD", {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* rt = root->GetComponent<Engine::RectTransform>();
    // Anchors on opposite corners with no extra size stretch the root over its parent, so the
    // corner anchors used below are the parent's corners.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* hud = root->AddComponent<GameHUD>();
    for (int slot = 0; slot < 2; ++slot)
        hud->profileList[slot] =
            BuildProfile(w, root, slot, dots, slot == 0 ? hud->myTurnImage : hud->enemyTurnImage);

    // The wind under the opponent's panel, clear of the distance boards down the middle of
    // the course: an arrow on a disc with its strength.
    GameObject* wind =
        HudWidgets::Node(w, root, "Wind", {1, 1}, {-48 - 90, -96 - 236 - 110}, {180, 180});
    HudWidgets::Picture(w, wind, "Disc", "img_timer_fill", {0, 12}, {150, 150},
                        {kInk.r, kInk.g, kInk.b, 0.45f});
    Engine::Image* arrow =
        HudWidgets::Picture(w, wind, "WindArrow", "img_wind_arrow", {0, 12}, {110, 110});
    arrow->gameObject().tag = "WindArrow";
    Engine::Image* windBack = HudWidgets::Picture(w, wind, "PowerBack", "panel_dark", {0, -84},
                                                  {150, 56}, {1, 1, 1, 0.9f});
    Engine::Text* power =
        HudWidgets::Label(w, &windBack->gameObject(), "Power", {0, 0}, {150, 56}, 36, Color::white(), true);
    // Placed on the root itself, where Initialize looks first.
    auto* windComp = root->AddComponent<UIWind>();
    windComp->windArrow = &arrow->gameObject();
    windComp->windText = power;
    arrow->gameObject().SetActive(false);

    // The driver panel slides in from the left edge for the golfer to move.
    const Vector2 driverSize{380, 160};
    // With its centre at -190 - 8 = -198 and a width of 380, the panel's right edge is at -8, just
    // off the left side of the screen.
    GameObject* driver = &HudWidgets::Picture(w, root, "DriverPanel", "panel_card",
                                              {-driverSize.x / 2 - 8, -96 - 236 - 110}, driverSize,
                                              Color::white(), {0, 1})
                              ->gameObject();
    hud->driverPanelRectTr = driver->GetComponent<Engine::RectTransform>();
    // 48 + 190 = 238 puts the left edge at 48, in line with the player panel above. driverHiddenX
    // repeats the starting x, which matches isDriverAnim starting as false.
    hud->driverShownX = 48 + driverSize.x / 2;
    hud->driverHiddenX = -driverSize.x / 2 - 8;
    // The animator carries the panel's "isShow"; the slide itself is a tween.
    hud->animDriverUI = driver->AddComponent<Engine::Animator>();
    auto controller = std::make_shared<Engine::AnimatorController>();
    // SlideDriverPanel sets this parameter by name, so the two spellings have to agree.
    controller->parameters.push_back({"isShow", Engine::AnimatorParameter::Type::Bool, 0});
    hud->animDriverUI->controller = controller;
    hud->imageDriver = HudWidgets::Picture(w, driver, "Driver", "", {-115, 0}, {120, 120});
    hud->imageDriver->gameObject().SetActive(false);  // until a driver with a picture
    hud->textDriverDisplayName =
        HudWidgets::Label(w, driver, "Name", {65, 34}, {230, 56}, 40, kInk, true);
    // The grade's colour (white for the first grade) reads on a dark pill.
    Engine::Image* pill = HudWidgets::Picture(w, driver, "GradeBack", "panel_dark", {15, -30},
                                              {130, 48}, {1, 1, 1, 0.9f});
    hud->textDriverGrade =
        HudWidgets::Label(w, &pill->gameObject(), "Grade", {0, 0}, {118, 44}, 30, kInk, true);
    hud->textDriverUpgradeLevel =
        HudWidgets::Label(w, driver, "Level", {125, -30}, {100, 44}, 30, kInk);

    // Given here, the avatar spares Initialize its lookup by name; with a null one Initialize
    // still searches.
    hud->avatarComp = avatar;
    return hud;
}

}  // namespace Vantor::UI
