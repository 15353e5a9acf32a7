#pragma once
#include <string>

#include "engine/scene/Object.h"
#include "game/account/PlayerInfo.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine

namespace Vantor::UI {

// A player's profile card: another player's, from a leaderboard row (with the friend-match
// button for a friend who is idle), or the own one, from the top bar.
class ProfilePopup : public UIPopup {
public:
    Engine::Ref<Engine::GameObject> profileObj, backgroundObj, contextObj, LoadingCircleObj;
    Engine::Ref<Engine::GameObject> confirmButtonObj, matchOnButtonObj, matchOffButtonObj;
    Engine::Ref<Engine::Image> imagePictureFrame, imagePicture, imageFlags, imageRank, imageDriver;
    Engine::Ref<Engine::Text> textName, textScore, textTotalGames, textGameWon, textWinPercent,
        textWinStreak, textLongHit, textAddOn, textDriverName, textDriverRank,
        textDriverUpgradeLevel;
    std::string selectedPlayfabId;
    std::string countryCode;  // the other player's, from the row chosen

    // Loading: shown with the frame of the place, waiting for the player's data.
    void SetActive(int leaderboardPosition);
    void SetOtherPlayerProfile(const PlayerInfo& info, const std::string& playfabId,
                               const std::string& driverId, const std::string& driverUpgradeLevel,
                               const std::string& state);
    void OnDraw(const PlayerInfo& info, std::string driverId);
    void OnMatchButtonClick();
    void OnCloseButtonClick() { Hide(false); }
    void SetDisable() { Hide(false); }
    void OnDisable() override { selectedPlayfabId.clear(); }

    // "67%": won of all games, no decimals; 0% without games.
    static std::string WinRate(int won, int lost);

    // The popup (id "profile") under `parent`, hidden until shown.
    static ProfilePopup* Build(Engine::World& world, Engine::GameObject* parent);

private:
    void DrawFigures(const PlayerInfo& info);
    void DrawDriver(const std::string& driverId, const std::string& level,
                    const std::string& displayName);
};

}  // namespace Vantor::UI
