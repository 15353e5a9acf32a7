#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A phone-sized World with an event system and helpers to build canvases.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() : scope(world) {
        Engine::Screen::Of(world) = {1080, 1920, 420};
        world.log.echoToStderr = false;
        events = world.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
    }

    Engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        Engine::GameObject* g = Engine::CreateUiObject(world, name);
        auto* c = g->AddComponent<Engine::Canvas>();
        c->sortingOrder = sortingOrder;
        g->AddComponent<Engine::CanvasScaler>();
        g->AddComponent<Engine::GraphicRaycaster>();
        return c;
    }

    // An image centred at `pos` (canvas units from the parent's centre).
    Engine::Image* MakeImage(Engine::GameObject* parent, const std::string& name,
                             Engine::Vector2 pos, Engine::Vector2 size,
                             std::string tag = "Untagged") {
        Engine::GameObject* g = Engine::CreateUiObject(world, name, parent);
        g->tag = std::move(tag);
        auto* rt = g->GetComponent<Engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return g->AddComponent<Engine::Image>();
    }

    // Screen pixels at canvas-unit offsets from the screen centre (scale 1 here).
    static Engine::Vector2 At(float x, float y) { return {540 + x, 960 + y}; }

    Engine::World world;
    Engine::World::Scope scope;
    Engine::EventSystem* events = nullptr;
};
