/*
 * Builds the profile card and fills it for the own player or for another one. The own card is
 * drawn and shown in one step by OnDraw. Another player's card takes two: SetActive opens it with
 * a loading circle in place of the details, and SetOtherPlayerProfile later fills it and swaps the
 * circle for them. Both ways share DrawFigures and DrawDriver, and both choose which of three
 * buttons at the same spot is visible. The match button sends its request to the id kept by
 * SetOtherPlayerProfile.
 */
#include "game/shop/ProfilePopup.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/account/InventoryArchive.h"
#include "game/account/ItemDefine.h"
#include "game/account/PlayerData.h"
#include "game/core/EPlayerState.h"
#include "game/account/FlagSprites.h"
#include "game/shop/ScreenLayout.h"
#include "game/texts/LanguageManager.h"

namespace Vantor::UI {

namespace {

// The helpers here accept null, so a card with some parts unset can still be drawn.
void Set(Engine::Text* t, const std::string& text) {
    if (t) t->text = text;
}
// Inside ProfilePopup the plain name Show finds the popup's own method first, so the methods call
// this one as Vantor::UI::Show.
void Show(Engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
// With a language manager the label is handed over to it together with the driver category;
// without one the name is shown as given.
void DriverName(Engine::Text* label, const std::string& name) {
    if (!label) return;
    if (LanguageManager* lm = LanguageManager::InstanceOrNull())
        lm->SetControlItemDisplayName(label, name, ItemDefine::ECategory::driver);
    else
        label->text = name;
}

}  // namespace

// The share is computed in double, since whole-number division would give 0 for every rate below
// 100. Two won and one lost is 66.67, shown as "67%"; one won of eight is 12.5, and lround takes
// halves away from zero to "13%". With no games played it returns "0%" and avoids dividing by
// zero.
std::string ProfilePopup::WinRate(int won, int lost) {
    const int total = won + lost;
    const double rate = total > 0 ? static_cast<double>(won) / total * 100.0 : 0.0;
    return Engine::Format("{0}%", static_cast<long long>(std::lround(rate)));
}

// First step for another player's card, called before the data is there. The details stay hidden
// behind the loading circle until SetOtherPlayerProfile shows them, so figures of the player seen
// before do not appear as this one's.
void ProfilePopup::SetActive(int leaderboardPosition) {
    Show(true);
    Vantor::UI::Show(LoadingCircleObj.Get(), true);
    Vantor::UI::Show(backgroundObj.Get(), true);
    Vantor::UI::Show(contextObj.Get(), false);
    Vantor::UI::Show(profileObj.Get(), true);
    if (profileObj)
        Engine::Tweens::PunchScale(profileObj->transform(), {0.08f, 0.08f, 0.08f}, 0.3f, 0, 1);
    // The frame depends on the leaderboard position, which only this step receives;
    // SetOtherPlayerProfile does not touch it.
    if (imagePictureFrame)
        if (PlayerData* p = PlayerData::InstanceOrNull())
            imagePictureFrame->sprite = p->GetPictureFrame(leaderboardPosition);
}

// Fills what both kinds of card have in common. The games total is not stored in the info but
// added up from wins and losses, the same sum WinRate divides by. Name, flag and frame are left to
// the callers, which get them in different ways.
void ProfilePopup::DrawFigures(const PlayerInfo& info) {
    if (imagePicture) imagePicture->sprite = info.picture;
    if (imageRank) imageRank->sprite = info.rankSprite;
    Set(textScore.Get(), std::to_string(info.score));
    Set(textTotalGames.Get(), std::to_string(info.winCount + info.loseCount));
    Set(textGameWon.Get(), std::to_string(info.winCount));
    Set(textWinPercent.Get(), WinRate(info.winCount, info.loseCount));
    Set(textWinStreak.Get(), std::to_string(info.winningStreakCount));
    Set(textLongHit.Get(), Engine::Format("{0:0}", info.bestLongHitDist));
    Set(textAddOn.Get(), Engine::Format("{0:0}", info.bestAddonDist));
}

// Without PlayerData the level and the name are still written, while the picture and the grade
// keep what they showed before.
void ProfilePopup::DrawDriver(const std::string& driverId, const std::string& level,
                              const std::string& displayName) {
    Set(textDriverUpgradeLevel.Get(), "LV." + level);
    PlayerData* p = PlayerData::InstanceOrNull();
    if (imageDriver && p) {
        const auto image = p->GetCatalogCustomData(driverId, "imagename");
        // A driver without an "imagename" entry is looked up under an empty name; whenever the
        // lookup gives no sprite, img_driver is drawn.
        imageDriver->sprite = p->GetImageSprite(image.value_or("")).value_or("img_driver");
    }
    DriverName(textDriverName.Get(), displayName);
    if (Engine::Text* grade = textDriverRank.Get(); grade && p) {
        grade->text = p->GetCatalogCustomDataGradeString(driverId);
        grade->color = p->GetCatalogCustomDataGradeColor(driverId);
    }
}

// Second step for another player's card: fills it, picks the button from the player's state and
// ends the loading view that SetActive began.
void ProfilePopup::SetOtherPlayerProfile(const PlayerInfo& info, const std::string& playfabId,
                                         const std::string& driverId,
                                         const std::string& driverUpgradeLevel,
                                         const std::string& state) {
    // Kept for OnMatchButtonClick, which has no other way to know whose card is open.
    selectedPlayfabId = playfabId;
    if (imageFlags) imageFlags->sprite = FlagSprites::OfCode(countryCode);
    DriverName(textName.Get(), info.name);
    DrawFigures(info);
    PlayerData* p = PlayerData::InstanceOrNull();
    const auto* item = p ? p->GetCatalog(driverId) : nullptr;
    DrawDriver(driverId, driverUpgradeLevel, item ? item->displayName : std::string("Driver"));
    // Exactly one button is left visible. An empty state shows OK, the Idle state shows the
    // working MATCH button, and any other state shows the pressed-looking one, whose tap does
    // nothing.
    const bool idle = state == ToString(EPlayerState::Idle);
    Vantor::UI::Show(confirmButtonObj.Get(), state.empty());
    Vantor::UI::Show(matchOnButtonObj.Get(), !state.empty() && idle);
    Vantor::UI::Show(matchOffButtonObj.Get(), !state.empty() && !idle);
    // Comes after all the fields are written, so the details appear already filled.
    Vantor::UI::Show(LoadingCircleObj.Get(), false);
    Vantor::UI::Show(contextObj.Get(), true);
}

// Draws the own player's card in one call, with no need for SetActive. An empty driverId means the
// default driver; it is taken by value so that it can be replaced here.
void ProfilePopup::OnDraw(const PlayerInfo& info, std::string driverId) {
    world().log.Info("ProfilePopup country " + info.countryCode);
    if (imageFlags) imageFlags->sprite = FlagSprites::OfCode(info.countryCode);
    PlayerData* p = PlayerData::InstanceOrNull();
    if (imagePictureFrame && p) imagePictureFrame->sprite = p->GetMyPictureFrame();
    Set(textName.Get(), info.name);
    DrawFigures(info);
    // The own card only offers OK. An id left from an earlier look at another player does no harm
    // to the choice, since both match buttons are hidden.
    Vantor::UI::Show(confirmButtonObj.Get(), true);
    Vantor::UI::Show(matchOnButtonObj.Get(), false);
    Vantor::UI::Show(matchOffButtonObj.Get(), false);
    if (driverId.empty() && p) driverId = p->GetDefaultDriver();
    const Services::ItemInstance* owned =
        InventoryArchive::Instance()->GetItem(ItemDefine::ECategory::driver, driverId);
    // The upgrade level is the "ul" entry of the owned item. A driver that is not owned, or has no
    // such entry, shows "LV.1".
    std::string level = "1";
    if (owned)
        if (auto it = owned->customData.find("ul"); it != owned->customData.end())
            level = it->second;
    // A driver not owned shows its catalog name.
    const auto* item = p ? p->GetCatalog(driverId) : nullptr;
    // The name is taken from the owned item first, then from the catalog, and is "Driver" when
    // neither knows the id.
    DrawDriver(driverId, level,
               owned  ? owned->displayName
               : item ? item->displayName
                      : std::string("Driver"));
    Show(true);
    Vantor::UI::Show(LoadingCircleObj.Get(), false);
    // The own card always shows its figures, also after an unfinished look at another's.
    Vantor::UI::Show(contextObj.Get(), true);
}

// Without a chosen player nothing happens and the popup stays open. Otherwise it closes right
// after the request, without waiting for an answer.
void ProfilePopup::OnMatchButtonClick() {
    if (selectedPlayfabId.empty()) return;
    if (PlayerData* p = PlayerData::InstanceOrNull()) p->DoFriendMatchRequest(selectedPlayfabId);
    Hide(false);
}

namespace {

constexpr Engine::Color kInk{0.1f, 0.1f, 0.12f, 1};

Engine::GameObject* Box(Engine::World& world, Engine::GameObject* parent, const char* name,
                        Engine::Vector2 at, Engine::Vector2 size) {
    return ScreenLayout::Box(world, parent, name, at, size);
}

Engine::Text* Label(Engine::World& world, Engine::GameObject* parent, const char* name,
                    Engine::Vector2 at, Engine::Vector2 size, int fontSize,
                    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleLeft) {
    return ScreenLayout::Label(world, parent, name, at, size, fontSize, anchor, kInk);
}

// Makes a 380 by 120 button with a caption of the same size. The caption's child must be named
// "Text", because it is found again by that name to set its words.
Engine::GameObject* Button(Engine::World& world, Engine::GameObject* parent, const char* name,
                           Engine::Vector2 at, const char* sprite, const std::string& caption,
                           std::function<void()> onClick) {
    Engine::GameObject* g = Box(world, parent, name, at, {380, 120});
    g->AddComponent<Engine::Image>()->sprite = sprite;
    g->AddComponent<Engine::Button>()->onClick.Add(std::move(onClick));
    // Label gives the dark ink colour by default, so the caption is turned white here.
    Label(world, g, "Text", {0, 0}, {380, 120}, 44, Engine::TextAnchor::MiddleCenter)->color =
        Engine::Color::white();
    g->Find("Text")->GetComponent<Engine::Text>()->text = caption;
    return g;
}

}  // namespace

// Makes the whole object tree in code, stores each part in the popup's fields and returns the
// popup hidden. The draw methods rely on these fields and skip those left unset.
ProfilePopup* ProfilePopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = Engine::CreateUiObject(world, "ProfilePopup", parent);
    auto* rt = root->GetComponent<Engine::RectTransform>();
    // Anchors at the parent's corners with a zero size delta make the root fill its parent at any
    // size. The background below does the same, which is why its box is made with size zero.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    // Above the screens, whatever their cells were made after.
    auto* layer = root->AddComponent<Engine::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = 10;
    Engine::GameObject* background = Box(world, root, "Background", {0, 0}, {0, 0});
    background->GetComponent<Engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    background->AddComponent<Engine::Image>()->color = {0, 0, 0, 0.6f};
    Engine::GameObject* card = Box(world, root, "Card", {0, 0}, {940, 1280});
    card->AddComponent<Engine::Image>()->sprite = "popup_panel";

    auto* popup = root->AddComponent<ProfilePopup>();
    popup->id = "profile";
    popup->profileObj = card;
    popup->backgroundObj = background;
    popup->animRectTr = card->GetComponent<Engine::RectTransform>();
    // Frame and picture share a centre; at 240 against 200 the frame keeps a rim of 20 on each
    // side.
    popup->imagePictureFrame =
        ScreenLayout::Picture(world, card, "Frame", {-290, 440}, {240, 240}, "frame_picture");
    popup->imagePicture =
        ScreenLayout::Picture(world, card, "Picture", {-290, 440}, {200, 200}, "profile_default_0");
    popup->imageFlags =
        ScreenLayout::Picture(world, card, "Flag", {-120, 500}, {90, 60}, "flag_UN");
    popup->imageRank =
        ScreenLayout::Picture(world, card, "Rank", {-120, 400}, {90, 90}, "badge_rank_1");
    popup->textName = Label(world, card, "Name", {200, 470}, {440, 90}, 56);
    popup->textScore = Label(world, card, "Score", {200, 400}, {440, 70}, 44);

    // Holds the rows and the driver part, so hiding this one object hides them together. Name,
    // score, flag and pictures sit on the card itself and stay visible while loading.
    Engine::GameObject* context = Box(world, card, "Context", {0, -40}, {860, 700});
    popup->contextObj = context;
    const char* const rows[] = {"GAMES", "WON", "WIN RATE", "WIN STREAK", "LONG HIT", "ADD ON"};
    // Points at the popup's own fields in the order of the row titles, so the loop can fill them
    // by index. A new row needs an entry in both arrays and a higher loop count.
    Engine::Ref<Engine::Text>* values[] = {&popup->textTotalGames, &popup->textGameWon,
                                           &popup->textWinPercent, &popup->textWinStreak,
                                           &popup->textLongHit,    &popup->textAddOn};
    for (int i = 0; i < 6; ++i) {
        // The rows go down in steps of 80, from 290 for GAMES to -110 for ADD ON, which keeps them
        // above the driver name at -230.
        const float y = 290 - i * 80.f;
        Label(world, context, rows[i], {-200, y}, {420, 70}, 40)->text = rows[i];
        *values[i] = Label(world, context, (std::string(rows[i]) + " value").c_str(), {250, y},
                           {300, 70}, 44, Engine::TextAnchor::MiddleRight);
    }
    popup->imageDriver =
        ScreenLayout::Picture(world, context, "Driver", {-300, -260}, {150, 150}, "img_driver");
    popup->textDriverName = Label(world, context, "DriverName", {60, -230}, {500, 70}, 42);
    // The grade colours are made for a dark ground.
    ScreenLayout::Picture(world, context, "DriverRankBack", {-20, -300}, {200, 60}, "panel_dark");
    popup->textDriverRank = Label(world, context, "DriverRank", {-20, -300}, {200, 60}, 36,
                                  Engine::TextAnchor::MiddleCenter);
    popup->textDriverUpgradeLevel = Label(world, context, "DriverLevel", {300, -300}, {160, 60}, 36,
                                          Engine::TextAnchor::MiddleRight);

    // A child of the card and not of the context, so it stays visible while the context is hidden.
    // It has the same centre as the context it stands in for.
    popup->LoadingCircleObj =
        &ScreenLayout::Picture(world, card, "Loading", {0, -40}, {120, 120}, "img_ring")
             ->gameObject();
    // The handlers keep this reference and test it, so a tap after the popup is gone is ignored.
    Engine::Ref<ProfilePopup> self(popup);
    popup->confirmButtonObj =
        Button(world, card, "Confirm", {0, -540}, "btn_confirm", "OK", [self] {
            if (self) self->OnCloseButtonClick();
        });
    popup->matchOnButtonObj =
        Button(world, card, "MatchOn", {0, -540}, "btn_primary", "MATCH", [self] {
            if (self) self->OnMatchButtonClick();
        });
    // Takes the place of the working button when the other player is not idle, with a handler that
    // does nothing on purpose.
    popup->matchOffButtonObj =
        Button(world, card, "MatchOff", {0, -540}, "btn_primary_pressed", "MATCH", [] {});
    // Runs after all the parts are stored, so that the set-up finds them, and before the object is
    // switched off.
    popup->Initialize();
    root->SetActive(false);
    return popup;
}

}  // namespace Vantor::UI
