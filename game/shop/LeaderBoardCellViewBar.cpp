/*
 * Fills and redraws the cell of one player row and passes its taps on. SetData copies the row into
 * child parts found by name, and skips a part that is not there. Cells are recycled, so a fill has
 * to hide what the last row showed as well as show what the new one needs. The cell shares the row
 * object through _DataBar, which lets RefreshCellView and RefreshCountryCode pick up later changes
 * without a full fill. A tap runs from the button to OnSelected, then to the handler the list has
 * set.
 */
#include "game/shop/LeaderBoardCellViewBar.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/PlayerData.h"
#include "game/account/FlagSprites.h"
#include "game/shop/ProfilePopup.h"
#include "game/shop/ScreenLayout.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIPopup.h"

using Engine::GameObject;

// Goes through the cell's own object, so a copy of the template reaches its own children. The
// badges start inactive and are switched on through here, so Find has to reach inactive children
// too.
GameObject* LeaderBoardCellViewBar::Part(const char* name) const {
    return gameObject().Find(name);
}

Engine::Text* LeaderBoardCellViewBar::Label(const char* name) const {
    GameObject* g = Part(name);
    return g ? g->GetComponent<Engine::Text>() : nullptr;
}

Engine::Image* LeaderBoardCellViewBar::Picture(const char* name) const {
    GameObject* g = Part(name);
    return g ? g->GetComponent<Engine::Image>() : nullptr;
}

void LeaderBoardCellViewBar::RefreshCellView() {
    if (auto* p = Picture("Portrait"); p && _DataBar) p->sprite = _DataBar->portrait;
}

void LeaderBoardCellViewBar::SetData(int dataIndex, std::shared_ptr<LeaderBoardData> data) {
    // The old row lives on in the list's data, so its callback is taken off before _DataBar moves
    // to the new row.
    if (_DataBar) _DataBar->selectedChanged = nullptr;
    LeaderBoardCellView::SetData(dataIndex, data);
    // The cast gives null for another kind of row or a null pointer. The parts then keep their old
    // contents, and the refresh methods test _DataBar before reading it.
    _DataBar = std::dynamic_pointer_cast<LeaderBoardDataBar>(data);
    if (!_DataBar) {
        // The list hands this cell player rows only.
        world().log.Error("LeaderBoardCellViewBar : not a player row");
        return;
    }
    const LeaderBoardDataBar& row = *_DataBar;
    // A copy's button starts without listeners: the tap is wired on the first fill.
    if (!wired_) {
        // A recycled cell is filled many times; without the flag each fill would add one more
        // listener and a single tap would call OnSelected repeatedly. The flag is set only once a
        // button was found.
        if (auto* button = GetComponent<Engine::Button>()) {
            Engine::Ref<LeaderBoardCellViewBar> self(this);
            button->onClick.Add([self] {
                if (self) self->OnSelected();
            });
            wired_ = true;
        }
    }
    if (auto* t = Label("Number")) t->text = std::to_string(row.number);
    if (auto* p = Picture("Portrait")) p->sprite = row.portrait;
    if (auto* t = Label("Name")) t->text = row.username;
    if (auto* bg = GetComponent<Engine::Image>()) bg->color = row.me ? colorMe : colorAnother;
    if (auto* t = Label("Score")) t->text = row.score;
    // Number 2 shows Rank2 and hides Rank1 and Rank3; number 4 matches none, so all three are
    // hidden.
    for (int i = 1; i <= RankBadges; ++i) {
        const std::string badge = "Rank" + std::to_string(i);
        if (GameObject* g = Part(badge.c_str())) g->SetActive(i == row.number);
    }
    const bool distance = row.type == LeaderBoardDataBar::LeaderBoardType::distance;
    GameObject* distanceObj = Part("Distance");
    Engine::Image* rank = Picture("Rank");
    if (distance) {
        if (auto* t = Label("Distance/DistanceText"))
            t->text = row.score + " " + Vantor::UI::UIPopup::UIText("LEADER_RECORD_YDS");
    } else if (rank) {
        // stoi throws on text that is no number or does not fit an int; the score then stays 0 and
        // the rank picture is the one for 0.
        int score = 0;
        try {
            score = std::stoi(row.score);
        } catch (...) {
        }
        if (PlayerData* player = PlayerData::InstanceOrNull())
            rank->sprite = player->GetRankImage(score);
    }
    // Both sides are switched on each fill, because the cell may have shown the other kind of row
    // before. A distance row hides Rank and Score and shows Distance in their place.
    if (distanceObj) distanceObj->SetActive(distance);
    if (rank) rank->gameObject().SetActive(!distance);
    if (auto* t = Label("Score")) t->gameObject().SetActive(!distance);
    _DataBar->selectedChanged = [](bool) {};
    RefreshCountryCode();
}

// Without a row the code becomes empty, and the flag is whatever FlagSprites gives for an empty
// code.
void LeaderBoardCellViewBar::RefreshCountryCode() {
    countryCode = _DataBar ? _DataBar->country : std::string();
    if (auto* flag = Picture("Flag")) flag->sprite = FlagSprites::OfCode(countryCode);
}

void LeaderBoardCellViewBar::OnSelected() {
    // The handler may destroy this cell, so the reference is tested before any member is touched
    // again. The handler runs before the popup gets the country code, so a popup it registers is
    // found as well.
    Engine::Ref<LeaderBoardCellViewBar> self(this);
    if (selected) selected(*this);
    if (!self) return;
    RefreshCountryCode();
    if (Vantor::InterfaceManager* ui = Vantor::InterfaceManager::InstanceOrNull())
        if (auto* popup = ui->GetPopupComponent<Vantor::UI::ProfilePopup>("profile"))
            popup->countryCode = countryCode;
}

// The row is shared and can outlive the cell, so the cell's callback must not stay on it.
void LeaderBoardCellViewBar::OnDestroy() {
    if (_DataBar) _DataBar->selectedChanged = nullptr;
}

namespace {

Engine::Text* Text(Engine::World& world, GameObject* parent, const char* name, Engine::Vector2 at,
                   Engine::Vector2 size, int fontSize, Engine::TextAnchor anchor) {
    return ScreenLayout::Label(world, parent, name, at, size, fontSize, anchor,
                               Engine::Color::white());
}

}  // namespace

// The part names here must match the ones SetData looks up. A renamed part raises no error; it
// simply stops being filled.
LeaderBoardCellViewBar* LeaderBoardCellViewBar::MakeTemplate(Engine::World& world,
                                                             GameObject* parent) {
    using Engine::TextAnchor;
    GameObject* cell = Engine::CreateUiObject(world, "PlayerCell", parent);
    // The card is made 150 - 10 = 140 tall while the list is told 150 for a player row, which
    // leaves a gap between rows although the list's spacing is 0.
    cell->GetComponent<Engine::RectTransform>()->SetSizeDelta({1000, Height - 10});
    cell->AddComponent<Engine::Image>()->sprite = "panel_card";
    Text(world, cell, "Number", {-440, 0}, {110, 100}, 46, TextAnchor::MiddleCenter);
    for (int i = 1; i <= RankBadges; ++i) {
        const std::string name = "Rank" + std::to_string(i);
        // Needs one name for each badge up to RankBadges: raising that constant alone would read
        // past the end of the array.
        static const char* const kBadges[] = {"badge_place_1", "badge_place_2", "badge_place_3"};
        ScreenLayout::Picture(world, cell, name.c_str(), {-440, 0}, {100, 100}, kBadges[i - 1])
            ->gameObject()
            .SetActive(false);
    }
    ScreenLayout::Picture(world, cell, "Portrait", {-315, 0}, {110, 110}, "profile_default_0");
    ScreenLayout::Picture(world, cell, "Flag", {-215, -30}, {60, 40}, "flag_UN");
    Text(world, cell, "Name", {0, 0}, {300, 100}, 42, TextAnchor::MiddleLeft);
    ScreenLayout::Picture(world, cell, "Rank", {230, 0}, {90, 90}, "badge_rank_1");
    Text(world, cell, "Score", {390, 0}, {200, 100}, 44, TextAnchor::MiddleRight);
    // Centred on 330 and 320 wide, it runs from 170 to 490 and so covers the places of both Rank
    // and Score, which is why SetData never shows them together.
    GameObject* distance = ScreenLayout::Box(world, cell, "Distance", {330, 0}, {320, 100});
    Text(world, distance, "DistanceText", {0, 0}, {320, 100}, 44, TextAnchor::MiddleRight);
    distance->SetActive(false);
    cell->AddComponent<Engine::Button>();
    return cell->AddComponent<LeaderBoardCellViewBar>();
}
