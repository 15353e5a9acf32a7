#pragma once
// A screen canvas on the game's 1080 x 1920 reference for the screens under test.
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace ShopTest {

inline Engine::GameObject* MakeCanvas(Engine::World& world) {
    Engine::GameObject* g = Engine::CreateUiObject(world, "Canvas");
    g->AddComponent<Engine::Canvas>();
    auto* scaler = g->AddComponent<Engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    g->AddComponent<Engine::GraphicRaycaster>();
    return g;
}

}  // namespace ShopTest
