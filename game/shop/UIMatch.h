#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Tween.h"
#include "game/account/PlayerInfo.h"
#include "game/core/UIBase.h"
#include "game/core/MapUIData.h"
#include "game/net/MatchMakingScreen.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Vantor::UI {

class UIHome;
class UISideMenuBottom;

// The match-making screen a 1-vs-1 search runs behind: the player's own
// profile, a strip of pictures scrolling in the opponent's place while the
// search goes on, the map's banner, and once the opponent is known their
// profile, the pot counting up to both entry fees, and then the way into the
// course. Its back action leaves the search. The connection manager finds it
// as the screen "match" and tells it who was found.
class UIMatch : public UIBase, public MatchMakingScreen {
public:
    // One side's panel: 0 the player, 1 the opponent.
    struct Profile {
        Engine::Ref<Engine::GameObject> root;
        Engine::Ref<Engine::Image> pictureImage, pictureflags, pictureFrame;
        Engine::Ref<Engine::Text> nameText;
        Engine::Ref<Engine::Image> rankImage;
        Engine::Ref<Engine::Text> scoreText;
        Engine::Ref<Engine::RectTransform> nameTextRectTr, scoreTextRectTr, rankImageRectTr;
    };

    // The steps of the presentation, in seconds.
    static constexpr float CloudSeconds = 0.3f;       // the cover fading in or out
    static constexpr float StripStopSeconds = 1.f;    // the strip settling on the opponent
    static constexpr float LineSeconds = 0.3f;        // the entry-fee line, before the pot counts
    static constexpr float EnterDelaySeconds = 0.5f;  // after the pot, before the course
    static constexpr float ProfilePopSeconds = 0.15f;
    static constexpr float StripSpeed = 900;  // strip units per second while searching

    Engine::Ref<UIHome> uiHome;
    std::array<Profile, 2> profiles;
    Engine::Ref<Engine::GameObject> playerSearchObj;
    Engine::Ref<Engine::GameObject> entryFeeLineObj;
    Engine::Ref<Engine::RectTransform> quickMatchRatingRectTr;
    Engine::Ref<Engine::GameObject> basicBannerObj;
    std::vector<Engine::Ref<Engine::Image>> pictureImages;
    Engine::Ref<Engine::Text> textCoin;
    Engine::Ref<Engine::GameObject> coinImageObj;
    Engine::Ref<Engine::Image> ribbonImage;
    Engine::Ref<Engine::Text> mapTitleText;
    Engine::Ref<Engine::GameObject> allInTitleObj;
    Engine::Ref<Engine::Text> allInTitleText;
    Engine::Ref<Engine::Text> quickTitleText;
    Engine::Ref<Engine::GameObject> backButton;
    // What the cloud transition fades: the screen's own content.
    Engine::Ref<Engine::CanvasGroup> contentGroup;
    std::vector<std::string> pictureSpriteArr;
    Engine::Ref<UISideMenuBottom> sideMenuBottomComp;

    // Run time.
    float stripHeight = 0;
    std::vector<float> imagesPosY;
    float stripOffset = 0;
    bool isPressedBackButton = false;
    bool isUpdateCoinEffect = false;
    float updateCoinElapsedTime = 0, updateCoinDuration = 0.4f, startCoin = 0, targetCoin = 0;
    bool isScrollPicture = false;
    int scrollIndex = 0;
    std::function<void()> onUpdateCoinResult;
    std::function<void()> onDrawScreenComplete;
    // An opponent found before the screen came up, shown once it has.
    std::optional<PlayerInfo> pendingOther;
    bool hasOpponent = false;  // the opponent is shown: no way back any more
    bool isInitialized = false;

    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetOtherPlayerProfile(const PlayerInfo& info,
                               std::function<void()> resultCallback) override;
    void OnRestart() override;
    void OnBackButtonClick() override;

    void SetProfileUI(const PlayerInfo& info, int playerNum, bool isAnim);
    void SetRatingTitleImage(const std::optional<SelectedMapInfo>& info);
    void OnStartCoinAnim();
    void OnUpdateCoinComplete();
    void OnShowCloudAnim();
    void OnHideCloudAnim();
    void OnProfileAnimComplete();

    // The pot: both players' entry fees.
    static int PotOf(int entryFee) { return 2 * entryFee; }

private:
    void PlaceStrip();
    void PlayProfileAnim(int playerNum);
    void After(float seconds, std::function<void()> action);
    void ShowBanner(const std::optional<SelectedMapInfo>& info, Engine::Text* title);
    Engine::Tween stripTween;
};

}  // namespace Vantor::UI
