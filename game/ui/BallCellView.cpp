/*
 * Shows up to three balls in one picker row and reports which one was pressed. Build creates child
 * objects under fixed names, and Bind, run from Awake, finds them by those names and fills
 * listGroup. SetData then writes a row's balls into these places, so binding has to come first. A
 * press goes from the place's button through OnSelected to the selected callback. The remaining
 * setters adjust backgrounds and counts between calls to SetData, matching places by the ball id
 * stored there or by index.
 */
#include "game/ui/BallCellView.h"

#include <cmath>
#include <cstdlib>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchInventory.h"
#include "game/core/StatDefine.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/HudWidgets.h"
#include "game/ui/UIPopup.h"

namespace Vantor::UI {

namespace {

// The ball entry of the item categories listed at LanguageTexts::GetItemDisplayName, used for the
// name lookup.
constexpr int kBallCategory = 2;

// Switches the component's whole game object, and accepts null because a place may lack some
// children.
void SetActive(Engine::Component* c, bool value) {
    if (c) c->gameObject().SetActive(value);
}

// A whole number with its sign, halves away from zero; 0 gives "+0".
std::string Signed(double value) {
    // The sign is taken after rounding, so -0.4 gives "+0", not "-0".
    long long n = std::llround(value);
    return (n < 0 ? "-" : "+") + std::to_string(std::llabs(n));
}

// Replaces the first {0} only; a format without one comes back unchanged.
std::string Fill(const std::string& format, const std::string& value) {
    std::string out = format;
    size_t at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, value);
    return out;
}

}  // namespace

// Leaves out the count and the unlimited mark, since SetData decides on those per ball. The button
// sits on the background's object and so goes on and off with it.
void BallCellView::CellViewRowGroup::SetActiveAttribute(bool value) {
    SetActive(imageBackground.Get(), value);
    SetActive(imageBall.Get(), value);
    SetActive(textName.Get(), value);
    SetActive(textStatKey.Get(), value);
    SetActive(textStatValue.Get(), value);
}

// The unlimited mark is not included, which is why SetData hides it separately for an unused
// place.
void BallCellView::CellViewRowGroup::SetActiveAll(bool value) {
    SetActiveAttribute(value);
    SetActive(textCount.Get(), value);
}

void BallCellView::Awake() { Bind(); }

// Rebuilds the list from scratch, so binding twice does not double the places. A missing child
// leaves its reference empty, and the other methods test for that.
void BallCellView::Bind() {
    listGroup.clear();
    for (int i = 0; i < Places; ++i) {
        Engine::GameObject* place = gameObject().Find("Place" + std::to_string(i));
        CellViewRowGroup g;
        if (place) {
            auto find = [&](const char* name) { return place->Find(name); };
            if (auto* b = find("Background")) {
                g.imageBackground = b->GetComponent<Engine::Image>();
                g.button = b->GetComponent<Engine::Button>();
            }
            if (auto* b = find("Ball")) g.imageBall = b->GetComponent<Engine::Image>();
            if (auto* b = find("Unlimit")) g.imageUnlimit = b->GetComponent<Engine::Image>();
            if (auto* b = find("Name")) g.textName = b->GetComponent<Engine::Text>();
            if (auto* b = find("Count")) g.textCount = b->GetComponent<Engine::Text>();
            if (auto* b = find("StatKey")) g.textStatKey = b->GetComponent<Engine::Text>();
            if (auto* b = find("StatValue")) g.textStatValue = b->GetComponent<Engine::Text>();
        }
        if (g.button) {
            // Drops earlier handlers, so that a press calls OnSelected once even after binding
            // again.
            g.button->onClick.Clear();
            // The handler tests this reference before the call instead of capturing a bare pointer
            // to the cell.
            Engine::Ref<BallCellView> self(this);
            g.button->onClick.Add([self, i] {
                if (self) self->OnSelected(i);
            });
        }
        // Added even when the child was not found, so that index i always means "Place" i.
        listGroup.push_back(std::move(g));
    }
}

// Walks the stats in table order and adds a line to both strings for each one kept, so value and
// label stay side by side.
std::pair<std::string, std::string> BallCellView::StatTexts(Engine::World& world,
                                                            const std::string& itemId) {
    // Each key with its value format and the short label shown without a text for it.
    struct Stat {
        const char* key;
        const char* format;
        const char* label;
    };
    static const Stat stats[] = {
        {StatDefine::STAT_WIND, StatDefine::STAT_WIND_VALUE, "WIND"},
        {StatDefine::STAT_DISTANCE, StatDefine::STAT_DISTANCE_VALUE, "DIST"},
        {StatDefine::STAT_CONCENTRATION, StatDefine::STAT_CONCENTRATION_VALUE, "CONC"},
        {StatDefine::STAT_COINBONUS, StatDefine::STAT_COINBONUS_VALUE, "COIN"},
        {StatDefine::STAT_TIME, StatDefine::STAT_TIME_VALUE, "TIME"},
        {StatDefine::STAT_BACKSPIN, StatDefine::STAT_BACKSPIN_VALUE, "BACKSPIN"},
        {StatDefine::STAT_BUNKERIGNORE, StatDefine::STAT_BUNKERIGNORE_VALUE, "BUNKER"}};
    const MatchCatalog& catalog = MatchCatalog::Of(world);
    std::string values, keys;
    for (const Stat& s : stats) {
        std::string raw = catalog.GetCatalogCustomData(itemId, s.key);
        // Only the exact text "0" is skipped; "0.0" is kept and shows as "+0".
        if (raw.empty() || raw == "0") continue;
        char* end = nullptr;
        double number = std::strtod(raw.c_str(), &end);
        // The whole text must be a finite number. "12abc" stops at the a and counts as 0, as does
        // "1e999", which overflows to infinity.
        if (end == raw.c_str() || *end != '\0' || !std::isfinite(number)) number = 0;
        if (!values.empty()) {
            values += "\r\n";
            keys += "\r\n";
        }
        // With the number 30 and a format of "{0} %" this line reads "+30 %".
        values += Fill(s.format, Signed(number));
        std::string label = UIPopup::UIText(s.key);
        keys += label.empty() ? std::string(s.label) : label;
    }
    return {values, keys};
}

// Fills the places from the start of the row's list and hides the rest: with two balls, the third
// place goes dark.
void BallCellView::SetData(const std::shared_ptr<BallData>& data, int dataIndex,
                           const std::string& selectedBallId) {
    // Data of another type gives null here, which is treated as a row without balls.
    _rowData = std::dynamic_pointer_cast<RowBallData>(data);
    DataIndex = dataIndex;
    dataIndex_ = dataIndex;
    size_t n = _rowData ? _rowData->listGroup.size() : 0;
    const MatchCatalog& catalog = MatchCatalog::Of(world());
    const MatchInventory& inventory = MatchInventory::Of(world());
    std::string defaultBall = MatchAccount::Of(world()).GetDefaultBallId();
    for (size_t i = 0; i < listGroup.size(); ++i) {
        CellViewRowGroup& place = listGroup[i];
        if (i >= n) {
            place.SetActiveAll(false);
            SetActive(place.imageUnlimit.Get(), false);
            // Forgets the ball shown before, so later calls by id do not match a hidden place.
            place.id.clear();
            continue;
        }
        RowBallDataGroup& ball = _rowData->listGroup[i];
        if (place.imageBall) place.imageBall->sprite = ball.icon;
        if (place.textName) {
            if (LanguageManager* lm = LanguageManager::InstanceOrNull())
                lm->SetControlItemDisplayName(place.textName.Get(), ball.name, kBallCategory);
            else
                place.textName->text = ball.name;
            place.textName->color = HudWidgets::GradeColor(catalog.GetCatalogCustomData(ball.id, "grade"));
        }
        if (place.textCount) {
            bool counted = false, unlimited = false;
            // The default ball is unlimited whether or not it is marked as owned. Another owned
            // ball shows either its count or the unlimited mark, depending on the inventory, and a
            // ball not owned shows neither.
            if (ball.id == defaultBall) {
                unlimited = true;
            } else if (ball.isMyBall) {
                counted = inventory.IsExpireTimeItem(ball.id);
                unlimited = !counted;
            }
            // Written back into the shared row data, where IsExpireTimeItem reads it later.
            ball.isExpireTime = counted;
            SetActive(place.textCount.Get(), counted);
            if (counted) place.textCount->text = std::to_string(ball.count);
            SetActive(place.imageUnlimit.Get(), unlimited);
            if (place.imageBackground)
                place.imageBackground->sprite = arrBackgroundSprites[ball.id == selectedBallId ? 1 : 0];
        }
        if (place.textStatKey) {
            // Brings back what an earlier, shorter row may have hidden in this place.
            place.SetActiveAttribute(true);
            auto [values, keys] = StatTexts(world(), ball.id);
            if (place.textStatValue) place.textStatValue->text = values;
            place.textStatKey->text = keys;
        }
        place.id = ball.id;
        // A ball the player does not own is shown but cannot be pressed.
        if (place.button) place.button->SetInteractable(ball.isMyBall);
    }
}

// The index serves both as place and as position in the row's list. Nothing happens without row
// data, a callback or a ball at that index.
void BallCellView::OnSelected(int index) {
    if (!_rowData || index < 0 || index >= static_cast<int>(_rowData->listGroup.size()) || !selected)
        return;
    // Highlights the pressed place before the callback runs. The previous choice keeps its
    // background until SetDisableBackground or SetBackground resets it.
    if (index < static_cast<int>(listGroup.size()) && listGroup[index].imageBackground)
        listGroup[index].imageBackground->sprite = arrBackgroundSprites[1];
    selected(_rowData->listGroup[index], DataIndex, index);
}

// Takes a place index within this row; one out of range, such as -1, is ignored.
void BallCellView::SetDisableBackground(int prevIndex) {
    if (prevIndex < 0 || prevIndex >= static_cast<int>(listGroup.size())) return;
    if (listGroup[prevIndex].imageBackground)
        listGroup[prevIndex].imageBackground->sprite = arrBackgroundSprites[0];
}

// Sets every bound background, so an id that is not in this row clears its highlight.
void BallCellView::SetBackground(const std::string& id) {
    for (CellViewRowGroup& place : listGroup)
        if (place.imageBackground)
            place.imageBackground->sprite = arrBackgroundSprites[place.id == id ? 1 : 0];
}

// Lowers the displayed count by one, from "5" to "4". It works on the label's text and leaves the
// count in the row data as it was.
void BallCellView::SetCount(const std::string& itemId) {
    for (CellViewRowGroup& place : listGroup) {
        if (place.id != itemId || !place.textCount) continue;
        int count = std::atoi(place.textCount->text.c_str());
        place.textCount->text = std::to_string(count - 1);
    }
}

// Answers false only for a ball of this row that SetData did not mark as counted; an id from
// elsewhere, or a row without data, gives true.
bool BallCellView::IsExpireTimeItem(const std::string& itemId) const {
    if (!_rowData) return true;
    for (const RowBallDataGroup& ball : _rowData->listGroup)
        if (ball.id == itemId && !ball.isExpireTime) return false;
    return true;
}

BallCellView* BallCellView::Build(Engine::World& w, Engine::GameObject* parent, float width,
                                  float height) {
    Engine::GameObject* row =
        HudWidgets::Node(w, parent, "RowBall", {0.5f, 0.5f}, {0, 0}, {width * Places, height});
    const Engine::Color ink{0.118f, 0.165f, 0.22f, 1};
    for (int i = 0; i < Places; ++i) {
        // Centres the three places around the row's middle: a width of 300 gives -300, 0 and 300.
        float x = (static_cast<float>(i) - 1) * width;
        Engine::GameObject* place = HudWidgets::Node(w, row, "Place" + std::to_string(i),
                                                     {0.5f, 0.5f}, {x, 0}, {width, height});
        Engine::Image* bg = HudWidgets::Button(w, place, "Background", "panel_card", {0, 0},
                                               {width - 24, height - 24}, {});
        // Leaves the template's button without handlers; Bind adds the one that leads to
        // OnSelected.
        bg->gameObject().GetComponent<Engine::Button>()->onClick.Clear();
        HudWidgets::Picture(w, place, "Ball", "", {0, height / 2 - 110}, {140, 140});
        HudWidgets::Picture(w, place, "Unlimit", "img_ring", {width / 2 - 56, height / 2 - 56},
                            {56, 56}, {0.176f, 0.722f, 0.298f, 1});
        HudWidgets::Label(w, place, "Name", {0, height / 2 - 210}, {width - 40, 50}, 36, ink, true);
        HudWidgets::Label(w, place, "Count", {-width / 2 + 60, height / 2 - 56}, {90, 50}, 36, ink,
                          true);
        HudWidgets::Label(w, place, "StatKey", {-50, -70}, {150, 130}, 26, ink);
        HudWidgets::Label(w, place, "StatValue", {70, -70}, {110, 130}, 26, ink, true);
    }
    // Added last, so the named children exist by the time Awake looks for them.
    auto* cell = row->AddComponent<BallCellView>();
    return cell;
}

}  // namespace Vantor::UI
