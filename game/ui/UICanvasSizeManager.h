#pragma once
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/SingletonComponent.h"

namespace Engine {
class CanvasScaler;
}

// Screens larger than the 1080 x 1920 design keep the lobby's canvases matched on
// the side that grew less, so nothing runs off the screen.
class UICanvasSizeManager : public SingletonComponent<UICanvasSizeManager> {
public:
    static constexpr int DesignWidth = 1080;
    static constexpr int DesignHeight = 1920;

    std::vector<Engine::Ref<Engine::CanvasScaler>> mainLobbyCanvasScaleList;
    Engine::Ref<Engine::CanvasScaler> titleCanvasScale;

    void Start() override { SetMainCanvasScale(); }
    void SetMainCanvasScale();
    void SetScaleCanvasGroup(float _value);
};
