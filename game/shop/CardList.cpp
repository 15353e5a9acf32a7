#include "game/shop/CardList.h"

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
    return list;
}

void CardList::Initialize() {
    UIBase::Initialize();
    cellIndex = LastRow();
}

void CardList::AddCard(const CardAtributte& card) {
    if (cardCount == 4) {
        cellIndex = LastRow();
    } else if (cardCount >= 2) {
        cellIndex = 0;
        if (!shrunk_) {
            auto* rt = GetComponent<Engine::RectTransform>();
            transform().SetLocalScale({0.8f, 0.8f, 0.8f});
            rt->SetAnchoredPosition({rt->anchoredPosition().x, rt->anchoredPosition().y + 152});
            shrunk_ = true;
        }
    }
    ++cardCount;
    if (cellIndex >= 0 && cellIndex <= LastRow())
        if (CardCellView* row = listCellView[static_cast<size_t>(cellIndex)].Get())
            row->SetCellView(card);
}

void CardList::OnDraw() {
    cellIndex = 0;
    if (openFX) openFX->SetActive(true);
    StartCoroutine(Reveal());
}

Engine::Routine CardList::Reveal() {
    int shown = 0;
    while (shown < cardCount && cellIndex <= LastRow()) {
        CardCellView* row = listCellView[static_cast<size_t>(cellIndex)].Get();
        if (row && row->SetActive()) {
            ++shown;
            co_await Engine::WaitForSeconds{activeCardIntervalTime};
        } else {
            ++cellIndex;  // a row with nothing left: the next one at once
        }
    }
}

void CardList::Reset() {
    StopAllCoroutines();
    if (openFX) openFX->SetActive(false);
    cardCount = 0;
    cellIndex = LastRow();
    for (auto& row : listCellView)
        if (row) row->SetDiable();
}
