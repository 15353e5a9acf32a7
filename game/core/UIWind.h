#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/core/UsableWindDirection.h"

namespace Engine {
class Text;
}

// The wind of a game: draws each new wind from the current map's allowed
// directions and power range, and shows the synchronised wind with the HUD's
// arrow and power label.
//
// A wind is (x, power, z): x -1 left, 0 none, +1 right; z +1 up (tail), 0,
// -1 down (head); never both 0.
class UIWind : public Engine::Component {
public:
    enum class EDirectionType {
        None = -1,
        LeftUp = 0,
        Up = 1,
        RightUp = 2,
        Left = 3,
        Right = 4,
        LeftDown = 5,
        Down = 6,
        RightDown = 7
    };

    Engine::Ref<Engine::GameObject> windArrow;  // found by the tag "WindArrow" when not set
    Engine::Ref<Engine::Text> windText;         // the power label
    int minPower = 5;                           // inclusive
    int maxPower = 25;                          // exclusive
    int powerUnit = 1;
    static constexpr std::array<float, 8> arrowAngles{45, 0, -45, 90, -90, 125, 180, -125};
    UsableWindDirection* usableDirection = &ownDirection_;  // the map's record after set-up
    float prevWindDirX = -1;
    std::vector<Engine::Vector3> usableDirList;

    UIWind() = default;
    UIWind(const UIWind&) = delete;
    UIWind& operator=(const UIWind&) = delete;

    void Start() override;
    // Takes the current map's directions and power range; false without a current map.
    bool SetupAttribute();
    Engine::Vector3 CreateWindDirection();
    void SetUIWind(Engine::Vector3 direction);
    void SetActiveArrow(bool bActive);
    static EDirectionType GetType(Engine::Vector3 direction);
    bool IsUsable(Engine::Vector3 direction) const;
    void GetUsableDirection(Engine::Vector3& direction);
    // The label's text as last written.
    std::string WindTextValue() const;

private:
    void SetLabelActive(bool active);
    UsableWindDirection ownDirection_;
};
