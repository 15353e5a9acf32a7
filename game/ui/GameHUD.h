#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/core/MatchHUD.h"

namespace Engine {
class Animator;
class GameObject;
class Image;
class RectTransform;
class Text;
class World;
}  // namespace Engine

namespace Vantor::UI {

class CountDownPopup;
class UIAvatar;

// The in-match HUD ("gameInfo"): the two player panels with picture, frame, flag, two
// distance figures, shot dots and the radial turn timer with its read-out, the marker of
// whose turn it is, the driver panel that slides in for the golfer to move and the
// count-down popup of a turn's last seconds. It computes each turn's time (the map's turn
// time plus the caddie bonus of the golfer to move) for the match flow manager.
class GameHUD : public MatchHUD {
public:
    enum class ECountColor { Gray = 0, Red = 1, Yellow = 2, Green = 3 };

    // One player panel; every part may be absent.
    struct ProfileAttribute {
        Engine::Ref<Engine::GameObject> profileFrame;
        Engine::Ref<Engine::Image> pictureFrame;
        Engine::Ref<Engine::Image> pictureImage;
        Engine::Ref<Engine::Text> textDistance1, textDistanceValue1;
        Engine::Ref<Engine::Text> textDistance2, textDistanceValue2;
        Engine::Ref<Engine::Image> timerImage;
        Engine::Ref<Engine::Text> timerText;
        std::vector<Engine::Ref<Engine::Image>> ballCountImages;
        Engine::Ref<Engine::Image> playerFlag;
        // The dark disc behind the read-out, shown while it has a number.
        Engine::Ref<Engine::GameObject> timerTextBack;

        void SetActiveTimer();
        void SetReadout(const std::string& text);
        void SetDisableTimer();
    };

    struct UsedDriverInfo {
        std::string driverId;  // the catalog item the record was made from
        std::string displayName;
        std::string gradeName;
        std::string upgradeLevel;
        Engine::Color gradeColor = Engine::Color::white();
        std::string imageSprite;
    };

    // Slot 0 is this device's player, slot 1 the opponent.
    std::array<ProfileAttribute, 2> profileList;
    std::array<std::string, 4> countColorImage{"hud_dot_gray", "hud_dot_red", "hud_dot_yellow",
                                               "hud_dot_green"};
    int warningTime = 10;
    Engine::Ref<UIAvatar> avatarComp;
    Engine::Ref<Engine::Image> imageDriver;
    Engine::Ref<Engine::Text> textDriverUpgradeLevel, textDriverGrade, textDriverDisplayName;
    int driverGradeSize = 0, driverNameSize = 0;  // their font sizes before they were fitted
    bool isDriverAnim = false;
    Engine::Ref<Engine::Animator> animDriverUI;
    // The driver panel's rectangle and its shown and hidden x: it slides with "isShow".
    Engine::Ref<Engine::RectTransform> driverPanelRectTr;
    float driverShownX = 0, driverHiddenX = 0;
    int drawIndex = 0;
    float initMaxTime = 60;
    int ballCount = 0;
    Engine::Color originTimerColor = Engine::Color::white();
    int prevSec = -1;
    bool isChangedTimerColor = false;
    std::optional<UsedDriverInfo> myUsedDriverInfo, yourUsedDriverInfo;
    Engine::Ref<Engine::GameObject> myTurnImage, enemyTurnImage;
    Engine::Ref<CountDownPopup> countDownPopup;

    MatchAvatar* Avatar() const override;

    void Initialize() override;
    void SetupAttribute() override;
    void SetCurrentTurnProfile(bool isMyTurn) override;
    void SetDriverInfo(bool isMyTurn) override;
    void SetAnimDriverUI(bool isActive) override;
    void HideTimer() override;
    void OnUpdateTimer(float currentTime) override;
    void OnUpdateDistanceUI(int bestDist, int totalDist) override;
    void OnUpdateDistanceUI(int profileIndex, const std::string& strDistValue1,
                            const std::string& strDistValue2) override;
    void DrawBallCount(const std::vector<bool>& IsFields, bool bNext) override;
    void DrawBallCount(const std::vector<bool>& IsFields, int index) override;
    void DrawBallCount(bool bField, int currentCount, bool bNext) override;
    void DrawBallCount(bool isField) override;
    void DrawBallCountIndex(int profileIndex, int arrayIndex, bool isSucces) override;
    void DrawCurrentBallCount(int profileIndex, int index) override;
    void DrawInitBallCount(int profileIndex, int arrayIndex) override;
    void SetupProfileUI() override;
    void Reset() override;
    void SetMyPlayerDriverInfo() override;
    void SetOtherPlayerDriverInfo(const std::string& driverId,
                                  const std::string& driverLevel) override;

    // The colour a dot of a slot shows (Gray when it does not exist).
    ECountColor DotColor(int profileIndex, int arrayIndex) const;

    // The HUD laid out on the 1080x1920 reference under `parent` (a canvas), with the
    // wind widget and the caddie panel it refers to; `dots` per player.
    static GameHUD* Build(Engine::World& world, Engine::GameObject* parent, UIAvatar* avatar,
                          int dots = 4);

private:
    void DrawDot(int profileIndex, int arrayIndex, ECountColor color);
    UsedDriverInfo MakeDriverInfo(const std::string& driverId, const std::string& level) const;
    void SlideDriverPanel(bool isActive);
};

}  // namespace Vantor::UI
