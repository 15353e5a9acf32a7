#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/EGameType.h"
#include "game/core/MapUIData.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Vantor::UI {

class UIHome;

// One map or challenge card of the home screen: its row's course range, reward
// and fee, its locked look, a challenge's countdown to its box time, and the
// tap that goes to the home screen's entry (which applies the rule itself).
class MapUIView : public Engine::Component {
public:
    static constexpr float LockAlpha = 128.f / 255.f;

    int mapUIIndex = 0;
    std::string mapName;
    Engine::Ref<Engine::Image> ribbonImage;
    Engine::Ref<Engine::Text> mapNameText;
    Engine::Ref<UIHome> uIHome;
    Engine::Ref<Engine::Text> textCourse;
    std::string CourseFormat = "{0} ~ {1} {2}";
    Engine::Ref<Engine::Text> textReward, textEntryfee;
    Engine::Ref<Engine::Text> textEntryrestrictionspoint;
    std::string EntryrestrictionspointFormat = "{0} +";
    Engine::Ref<Engine::GameObject> gameObjectEntryfee, gameObjectLock;
    std::vector<Engine::Ref<Engine::Text>> lockAlphaTexts;
    std::vector<Engine::Ref<Engine::Image>> lockAlphaImages;
    std::vector<Engine::Ref<Engine::Text>> lockColorTexts;
    Engine::Color lockColorEnable{0.55f, 0.58f, 0.62f, 1}, lockColorDisable{0.12f, 0.16f, 0.22f, 1};
    Engine::Ref<Engine::Text> textTimer;
    std::string TimerFormat = "{0}H:{1:D2}M";
    EGameType eCurGameType = EGameType::None;
    bool isLock = false;
    MapUIData mapUIData;
    ::SelectedMapInfo mapInfo;

    void UpdateMapUI(EGameType gameType);
    void SetLock();
    const ::SelectedMapInfo& SelectedMapInfo() const { return mapInfo; }
    void OnClick();
    void Update() override;

    // Whether a row is open to the player now: the card's lock rule.
    static bool IsOpen(const MapUIData& row);
    // The countdown's hours and minutes for a span in seconds: a started minute
    // counts, 60 minutes carry into the hours.
    static std::pair<int, int> TimerParts(long long seconds);
    // What a quick match may charge and pay a player of this score and these coins: the
    // lowest and highest entry fee, then reward, of the maps it may be played on.
    static std::pair<std::pair<int, int>, std::pair<int, int>> QuickMatchStakes(int score,
                                                                                int coin);

private:
    void ShowAmount(Engine::Text* label, std::pair<int, int> range, int& baseSize);
    int rewardFontSize_ = 0, entryfeeFontSize_ = 0;
};

}  // namespace Vantor::UI
