/*
 * Compares the screen with the design size in pixels and pushes one match value, 0 for width or 1
 * for height, to every canvas scaler that is set; a screen no larger than the design changes
 * nothing.
 */
#include "game/ui/UICanvasSizeManager.h"

#include <string>

#include "engine/input/Screen.h"
#include "engine/ui/CanvasScaler.h"

void UICanvasSizeManager::SetMainCanvasScale() {
    const Engine::Screen& screen = Engine::Screen::Of(world());
    const int dw = screen.width - DesignWidth;
    const int dh = screen.height - DesignHeight;
    world().log.Info(std::to_string(dw) + " : " + std::to_string(dh));
    if (screen.width > DesignWidth || screen.height > DesignHeight) {
        // 1440 x 1920 gives 360 > 0 and matches height; 1080 x 2400 gives 0 > 480, so width, as
        // does a tie.
        const bool matchHeight = dw > dh;
        world().log.Info(matchHeight ? "hight" : "width");
        SetScaleCanvasGroup(matchHeight ? 1.f : 0.f);
    } else {
        world().log.Info("Normal");
    }
}

void UICanvasSizeManager::SetScaleCanvasGroup(float _value) {
    for (const auto& scaler : mainLobbyCanvasScaleList)
        if (scaler) scaler->SetMatchWidthOrHeight(_value);
    if (titleCanvasScale) titleCanvasScale->SetMatchWidthOrHeight(_value);
}
