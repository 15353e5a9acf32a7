/*
 * Moves a caddie picture in and out at the screen edge as turns change and swaps it when a shot is
 * judged. SetCurrentAvatar picks the caddie and slides the old picture out, then SlideInLater puts
 * up the new one and slides it in. OnUpdate shows a reaction and DefaultLater brings back the
 * resting picture. `infos` must be filled before Initialize, which looks caddies up in it by name.
 */
#include "game/ui/UIAvatar.h"

#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweens.h"
#include "game/core/GameSetting.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchConnection.h"
#include "game/ui/HudWidgets.h"

namespace Vantor::UI {

namespace {

// The tutorial shows the caddie whatever the settings say; elsewhere missing settings count as not
// shown.
bool ItemsShown(Engine::World& world) {
    GameSetting* settings = GameSetting::Instance();
    return MatchConnection::Of(world).IsTutorial() || (settings && settings->IsUsableItem());
}

}  // namespace

void UIAvatar::Initialize() {
    MatchAvatar::Initialize();
    if (!avatarImage) avatarImage = GetComponentInChildren<Engine::Image>(true);
    GameSetting* settings = GameSetting::Instance();
    if (MatchConnection::Of(world()).IsTutorial()) {
        myAvatarIndex = GetAvatarIndex("BRIAN");
    } else if (settings) {
        std::string caddie = settings->GetAvatarInfo();
        if (!caddie.empty())
            if (auto name = MatchCatalog::Of(world()).GetCatalogDisplayName(caddie))
                myAvatarIndex = GetAvatarIndex(*name);
    }
    if (avatarImage) {
        avatarImage->gameObject().SetActive(false);
        if (auto* rt = avatarImage->GetComponent<Engine::RectTransform>())
            originImagePositionX = rt->anchoredPosition().x;
    }
    // The two positions mirror each other about the panel: with the 138 from Build, the picture is
    // parked at 138 and slides in to -138.
    toImagePositionX = -originImagePositionX;
    myTimeBonus = settings ? settings->GetAvatarStatValue("TIME") : 0.f;
}

// The match is exact, including case. The -1 for an unknown name is what the later checks take as
// no caddie.
int UIAvatar::GetAvatarIndex(const std::string& avatarName) const {
    for (size_t i = 0; i < infos.size(); ++i)
        if (infos[i].name == avatarName) return static_cast<int>(i);
    return -1;
}

void UIAvatar::SetOtherAvatar(const std::string& id) {
    // An empty id keeps the opponent's earlier caddie.
    if (id.empty()) return;
    otherAvatarId = id;
    const MatchCatalog& catalog = MatchCatalog::Of(world());
    if (auto name = catalog.GetCatalogDisplayName(id)) {
        otherAvatarIndex = GetAvatarIndex(*name);
        otherTimeBonus = catalog.GetCatalogCustomDataFloat(id, "TIME");
    } else {
        otherAvatarIndex = -1;
    }
}

void UIAvatar::SlideTo(float x, float duration) {
    if (!avatarImage) return;
    if (auto* rt = avatarImage->GetComponent<Engine::RectTransform>())
        Engine::Tweens::AnchorPosX(*rt, x, duration);
}

void UIAvatar::SetCurrentAvatar(bool isMyTurn) {
    if (!ItemsShown(world())) return;
    currentAvatarIndex = isMyTurn ? myAvatarIndex : otherAvatarIndex;
    if (!MatchConnection::Of(world()).IsSinglePlay()) SlideTo(originImagePositionX, 0.2f);
    // A slide-in still waiting from the previous turn is stopped, so two cannot overlap when turns
    // change quickly.
    if (slideIn_) StopCoroutine(slideIn_);
    if (currentAvatarIndex < 0) {
        if (avatarImage) avatarImage->gameObject().SetActive(false);
        return;
    }
    slideIn_ = StartCoroutine(SlideInLater());
}

Engine::Routine UIAvatar::SlideInLater() {
    // The slide out takes 0.2 seconds, so the picture is off the screen before it is changed.
    co_await Engine::WaitForSeconds{0.6f};
    SetDefault();
    SlideTo(toImagePositionX, 0.3f);
}

void UIAvatar::ShowPicture(int index) {
    if (!avatarImage) return;
    // Callers must have checked that `currentAvatarIndex` lies inside `infos`; just the picture
    // index is checked here.
    const AvatarInfo& info = infos[currentAvatarIndex];
    if (index < 0 || index >= static_cast<int>(info.sprites.size())) return;
    avatarImage->sprite = info.sprites[index];
    // A reaction gives the picture a little bounce.
    if (index != 0) {
        // Ends a bounce still running, so reactions in quick succession do not add up.
        Engine::Tweens::Kill(avatarImage->gameObject(), true);
        Engine::Tweens::PunchScale(avatarImage->transform(), {0.15f, 0.15f, 0}, 0.5f, 4, 0.5f);
    }
}

void UIAvatar::SetDefault() {
    bool none = currentAvatarIndex < 0 || currentAvatarIndex >= static_cast<int>(infos.size());
    if (!avatarImage) return;
    avatarImage->gameObject().SetActive(!none);
    if (!none) ShowPicture(0);
}

void UIAvatar::OnUpdate(EBallFlightType type, bool bPerfect) {
    if (!gameObject().activeInHierarchy()) return;
    if (currentAvatarIndex < 0 || currentAvatarIndex >= static_cast<int>(infos.size())) return;
    // A perfect shot leaves the picture alone but still schedules the return to the resting one.
    if (!bPerfect) {
        int t = static_cast<int>(type);
        if (t >= 1 && t <= 5)
            ShowPicture(2);
        else if (type == EBallFlightType::Hook || type == EBallFlightType::Slice)
            ShowPicture(1);
        else if (type == EBallFlightType::None)
            ShowPicture(0);
    }
    // Each reaction schedules its own return; an earlier one is not cancelled.
    StartCoroutine(DefaultLater());
}

Engine::Routine UIAvatar::DefaultLater() {
    co_await Engine::WaitForSeconds{ReactionSeconds};
    SetDefault();
}

void UIAvatar::Show() {
    if (avatarImage) avatarImage->gameObject().SetActive(true);
    // Taking the absolute value gives the same target however often this is called.
    toImagePositionX = -std::fabs(originImagePositionX);
    SlideTo(toImagePositionX, 0.3f);
}

void UIAvatar::Hide() {
    // SlideInLater reads this same target, so later turns also leave the picture parked until Show
    // sets it back.
    toImagePositionX = std::fabs(originImagePositionX);
    SlideTo(toImagePositionX, 0.3f);
}

// Goes by the active flag and not by position: a picture parked past the edge but still active is
// reported.
std::string UIAvatar::CurrentSprite() const {
    if (!avatarImage || !avatarImage->gameObject().activeSelf()) return {};
    return avatarImage->sprite;
}

std::vector<UIAvatar::AvatarInfo> UIAvatar::GameCaddies() {
    static const char* const names[][2] = {{"RONALD", "Ronald"}, {"ALEXA", "Alexa"},
                                           {"AVA", "Ava"},       {"BRIAN", "Brian"},
                                           {"ZOEY", "Zoey"},     {"MULLIN", "Mullin"},
                                           {"MEGAN", "Megan"},   {"JUSTIN", "Justin"}};
    std::vector<AvatarInfo> out;
    // One picture fills all three slots, so the bounce is what sets a reaction apart.
    for (const auto& n : names) out.push_back({n[0], {n[1], n[1], n[1]}});
    return out;
}

UIAvatar* UIAvatar::Build(Engine::World& world, Engine::GameObject* parent) {
    // The panel spans the right edge; the picture waits just past it.
    Engine::GameObject* root =
        HudWidgets::Node(world, parent, "Avatar", {1, 0.5f}, {0, 0}, {0, 0});
    constexpr float width = 260;
    // Half the width plus 8 puts the centre at 138. Initialize later finds this image among the
    // children.
    HudWidgets::Picture(world, root, "Caddie", "", {width / 2 + 8, 120}, {width, width});
    auto* avatar = root->AddComponent<UIAvatar>();
    avatar->infos = GameCaddies();
    return avatar;
}

}  // namespace Vantor::UI
