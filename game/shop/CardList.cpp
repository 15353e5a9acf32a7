/*
 * Spreads granted cards over two rows of three, or over a grid when they do not fit, and reveals
 * them with a coroutine. listCellView names the rows in use; pairRows_ is filled only while the
 * grid is up and so doubles as the grid flag. AddCard fills the rows, OnDraw starts the reveal,
 * and Reset clears everything for the next grant. cellIndex is shared: it is the row being filled
 * during AddCard and the row being revealed afterwards.
 */
#include "game/shop/CardList.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/CardCellView.h"
#include "game/shop/ShopLayout.h"

CardList* CardList::Create(Engine::World& world, Engine::GameObject* parent) {
    using L = ShopLayout;
    Engine::GameObject* root = L::Object(world, "CardList", parent, {0, 0}, {1000, 900});
    auto* list = root->AddComponent<CardList>();
    list->id = "cardList";
    list->listCellView.emplace_back(CardCellView::Create(world, root, 220, 3));
    list->listCellView.emplace_back(CardCellView::Create(world, root, -200, 3));
    Engine::GameObject* fx =
        &L::Picture(world, "OpenFX", root, {0, 0}, {1000, 900}, "img_ring")->gameObject();
    fx->GetComponent<Engine::Image>()->color = {1, 0.85f, 0.3f, 0.35f};
    fx->SetActive(false);
    list->openFX = fx;
    // Shrink and the grid place the list relative to this point, so repeated calls do not add up.
    list->home_ = root->GetComponent<Engine::RectTransform>()->anchoredPosition();
    return list;
}

void CardList::Initialize() {
    UIBase::Initialize();
    cellIndex = LastRow();
}

void CardList::AddCard(const CardAtributte& card) {
    cards_.push_back(card);
    int places = 0;
    for (const auto& row : listCellView)
        if (row) places += row->CellSize();
    // More cards than the rows hold: every card goes on a grid instead.
    if (!pairRows_.empty() || (cardCount >= places && places > 0)) {
        ++cardCount;
        LayOutGrid();
        return;
    }
    // Starting from the last row, cards 1 and 2 go to the lower row, 3 and 4 to the upper, 5 to
    // the lower and 6 to the upper, which fills both with three.
    if (cardCount == 4) {
        cellIndex = LastRow();
    } else if (cardCount >= 2) {
        cellIndex = 0;
        if (!shrunk_) Shrink();
    }
    ++cardCount;
    if (cellIndex >= 0 && cellIndex <= LastRow())
        if (CardCellView* row = listCellView[static_cast<size_t>(cellIndex)].Get())
            row->SetCellView(card);
}

void CardList::Shrink() {
    transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    GetComponent<Engine::RectTransform>()->SetAnchoredPosition({home_.x, home_.y + 152});
    shrunk_ = true;
}

void CardList::LayOutGrid() {
    if (pairRows_.empty()) {
        for (auto& row : listCellView)
            if (row) row->SetDiable();
        // Saved before listCellView is overwritten, so that Reset can bring the two rows back.
        pairRows_ = listCellView;
    }
    // Rounds up: 8 cards need 2 rows, 9 need 3.
    const int rows = (cardCount + GridColumns - 1) / GridColumns;
    while (static_cast<int>(gridRows_.size()) < rows)
        gridRows_.emplace_back(CardCellView::Create(world(), &gameObject(), 0, GridColumns));
    listCellView.assign(gridRows_.begin(), gridRows_.begin() + rows);
    // The grid is refilled from cards_ on each added card, so the rows must be empty first,
    // including kept ones this grant does not use.
    for (auto& row : gridRows_)
        if (row) row->SetDiable();
    for (size_t i = 0; i < cards_.size(); ++i)
        if (CardCellView* row = listCellView[i / GridColumns].Get()) row->SetCellView(cards_[i]);
    // Rows top to bottom, the whole grid in the room between the screen's top margin and
    // the box, never larger than the shrunk rows of a smaller grant.
    constexpr float Pitch = 420, CardWidth = 260, CardHeight = 380, RoomTop = 860,
                    RoomBottom = -300, RoomWidth = 1000;
    for (int r = 0; r < rows; ++r)
        if (CardCellView* row = listCellView[static_cast<size_t>(r)].Get())
            row->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(
                {0, (static_cast<float>(rows - 1) / 2 - static_cast<float>(r)) * Pitch});
    const float height = static_cast<float>(rows - 1) * Pitch + CardHeight;
    const float width = static_cast<float>(GridColumns - 1) * listCellView[0]->placeSpacing + CardWidth;
    // Three rows are 1220 high and 1160 wide, so the 0.85 cap decides; four rows are 1640 high,
    // which gives 1160 / 1640, about 0.71.
    const float scale = std::min({0.85f, (RoomTop - RoomBottom) / height, RoomWidth / width});
    transform().SetLocalScale({scale, scale, scale});
    GetComponent<Engine::RectTransform>()->SetAnchoredPosition(
        {home_.x, home_.y + (RoomTop + RoomBottom) / 2});
    cellIndex = 0;
}

void CardList::OnDraw() {
    cellIndex = 0;
    if (openFX) openFX->SetActive(true);
    StartCoroutine(Reveal());
}

Engine::Routine CardList::Reveal() {
    // A large grant comes up faster, so the whole list is up in the time six cards take.
    const float interval =
        cardCount > 0 ? std::min(activeCardIntervalTime, LongestReveal / static_cast<float>(cardCount))
                      : activeCardIntervalTime;
    int shown = 0;
    // The row limit ends the loop even if some counted card found no place.
    while (shown < cardCount && cellIndex <= LastRow()) {
        CardCellView* row = listCellView[static_cast<size_t>(cellIndex)].Get();
        if (row && row->SetActive()) {
            ++shown;
            co_await Engine::WaitForSeconds{interval};
        } else {
            ++cellIndex;  // a row with nothing left: the next one at once
        }
    }
}

void CardList::Reset() {
    // Stopped first, so a running reveal does not go on over rows being cleared.
    StopAllCoroutines();
    if (openFX) openFX->SetActive(false);
    cardCount = 0;
    cards_.clear();
    for (auto& row : listCellView)
        if (row) row->SetDiable();
    // After a grid the two rows come back, shrunk as any grant of three or more leaves them.
    if (!pairRows_.empty()) {
        listCellView = std::move(pairRows_);
        // A moved-from vector need not be empty, and the grid test depends on this one being so.
        pairRows_.clear();
        Shrink();
    }
    cellIndex = LastRow();
}
