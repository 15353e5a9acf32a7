/*
 * Shows a position row as one centred line of text. MakeTemplate builds the cell with a label
 * child, and SetData looks that child up by name on each fill and writes the row's text into it.
 */
#include "game/shop/LeaderBoardCellViewPosition.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void LeaderBoardCellViewPosition::SetData(int dataIndex, std::shared_ptr<LeaderBoardData> data) {
    LeaderBoardCellView::SetData(dataIndex, data);
    _DataPosition = std::dynamic_pointer_cast<LeaderBoardDataPosition>(data);
    // Another kind of row leaves _DataPosition null, and the label is emptied so that a recycled
    // cell does not keep its former text.
    if (Engine::Text* t = TextPosition()) t->text = _DataPosition ? _DataPosition->position : "";
}

Engine::Text* LeaderBoardCellViewPosition::TextPosition() {
    Engine::GameObject* g = gameObject().Find("Position");
    return g ? g->GetComponent<Engine::Text>() : nullptr;
}

LeaderBoardCellViewPosition* LeaderBoardCellViewPosition::MakeTemplate(Engine::World& world,
                                                                       Engine::GameObject* parent) {
    Engine::GameObject* cell = Engine::CreateUiObject(world, "PositionCell", parent);
    cell->GetComponent<Engine::RectTransform>()->SetSizeDelta({1000, Height});
    Engine::GameObject* label = Engine::CreateUiObject(world, "Position", cell);
    auto* rt = label->GetComponent<Engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the label over the whole cell, so it
    // follows the cell's size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* text = label->AddComponent<Engine::Text>();
    text->fontSize = 40;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = {0.85f, 0.85f, 0.7f, 1};
    text->raycastTarget = false;
    return cell->AddComponent<LeaderBoardCellViewPosition>();
}
