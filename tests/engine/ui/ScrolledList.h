#pragma once
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// A list in a 600x400 view at the centre of `canvas` (canvas units), with a
// panel above the view and one below it, and rows scrolled over both: one
// over the upper panel, one across the view's top edge, one inside, one over
// the lower panel. Inside the list a sideways list whose 700x100 view reaches
// past the outer view's right edge, holding a chip cut by its own view, a
// shown one and one cut by the outer view.
struct ScrolledList {
    Engine::GameObject* above = nullptr;
    Engine::GameObject* below = nullptr;
    Engine::ScrollRect* list = nullptr;
    Engine::ScrollRect* inner = nullptr;

    static constexpr Engine::Vector2 kViewSize{600, 400};
    static constexpr float kRowHeight = 100;
    // Where the pieces sit, from the canvas centre.
    static constexpr Engine::Vector2 kAbove{0, 300}, kBelow{0, -300};
    static constexpr float kRowAboveY = 300, kRowEdgeY = 200, kRowInsideY = 0, kRowBelowY = -300;
    static constexpr Engine::Vector2 kInnerCentre{150, -100}, kInnerSize{700, 100};
    static constexpr float kChipInnerCutX = -250, kChipShownX = 0, kChipOuterCutX = 400;

    static Engine::GameObject* Box(Engine::World& world, Engine::GameObject* parent,
                                   const std::string& name, Engine::Vector2 pos,
                                   Engine::Vector2 size, Engine::Color color) {
        Engine::GameObject* g = Engine::CreateUiObject(world, name, parent);
        auto* rt = g->GetComponent<Engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        if (color.a > 0) g->AddComponent<Engine::Image>()->color = color;
        return g;
    }

    ScrolledList(Engine::World& world, Engine::GameObject* canvas, Engine::Color rowColor) {
        using Engine::Vector2;
        const Engine::Color panel{0.1f, 0.8f, 0.1f, 1}, none{0, 0, 0, 0};
        above = Box(world, canvas, "Above", kAbove, {600, 160}, panel);
        below = Box(world, canvas, "Below", kBelow, {600, 160}, panel);
        Engine::GameObject* view = Box(world, canvas, "View", {0, 0}, kViewSize, none);
        list = view->AddComponent<Engine::ScrollRect>();
        list->movementType = Engine::ScrollRect::MovementType::Unrestricted;
        Engine::GameObject* content = Box(world, view, "Content", {0, 0}, {600, 0}, none);
        list->content = content->GetComponent<Engine::RectTransform>();
        const std::pair<const char*, float> rows[] = {{"RowAbove", kRowAboveY},
                                                      {"RowEdge", kRowEdgeY},
                                                      {"RowInside", kRowInsideY},
                                                      {"RowBelow", kRowBelowY}};
        for (const auto& [name, y] : rows) Box(world, content, name, {0, y}, {600, kRowHeight}, rowColor);
        Engine::GameObject* innerView = Box(world, content, "Inner", kInnerCentre, kInnerSize, none);
        inner = innerView->AddComponent<Engine::ScrollRect>();
        inner->vertical = false;
        inner->movementType = Engine::ScrollRect::MovementType::Unrestricted;
        Engine::GameObject* chips = Box(world, innerView, "InnerContent", {0, 0}, {0, 100}, none);
        inner->content = chips->GetComponent<Engine::RectTransform>();
        const std::pair<const char*, float> chipsAt[] = {
            {"ChipInnerCut", kChipInnerCutX}, {"ChipShown", kChipShownX}, {"ChipOuterCut", kChipOuterCutX}};
        for (const auto& [name, x] : chipsAt)
            Box(world, chips, name, {x - kInnerCentre.x, 0}, {80, 80}, rowColor);
    }
};
