#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/account/RewardScreens.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine
class FreeBox;
class RewardBox;
class RewardPointBox;

namespace Vantor::UI {
class AdMoviePopup;
class CommonErrorPopup;
class FourRewardPopup;
class RewardListPopup;
class UIPopup;
}  // namespace Vantor::UI

// The home screen's reward half: the four box slots, the point box and the free box, the
// video-ad box with its cool-down, the reward-offer popups, the movie-share button and the
// one-second tick. It is what the account layer's reward replies redraw (RewardScreens),
// so the home screen holds one and the World knows it while it lives.
class HomeRewardPanel : public Engine::Component, public RewardScreens {
public:
    Engine::Ref<Vantor::UI::AdMoviePopup> adMoviePopup01;
    Engine::Ref<Vantor::UI::AdMoviePopup> adMoviePopup02;
    Engine::Ref<Vantor::UI::AdMoviePopup> adMoviePopup03;
    Engine::Ref<Vantor::UI::CommonErrorPopup> adMoviePopup04;
    Engine::Ref<Vantor::UI::UIPopup> waittingPopup;
    Engine::Ref<Vantor::UI::UIPopup> uIPopup;
    Engine::Ref<Vantor::UI::UIPopup> movieSharePopup;
    Engine::Ref<Vantor::UI::RewardListPopup> rewardListPopup;
    Engine::Ref<Engine::GameObject> movieShareButton;
    Engine::Ref<Engine::GameObject> videoAddTimer;
    Engine::Ref<Engine::Text> textVideoAddTimer;
    Engine::Ref<Engine::Image> imageVideoAddTimerGage;
    std::vector<Engine::Ref<Engine::GameObject>> videoAddReadyObjects;
    std::vector<Engine::Ref<Engine::GameObject>> videoAddCoolObjects;
    Engine::Ref<Engine::GameObject> newVideoIcon;
    Engine::Ref<Engine::Image> imageVideoAddItemJewelry;
    Engine::Ref<Engine::Image> imageVideoAddItemCoin;
    Engine::Ref<Engine::Text> textVideoAddItemCount;
    Engine::Ref<Engine::Text> textVideoAddReward;
    Engine::Ref<RewardPointBox> rewardPointBox;
    Engine::Ref<FreeBox> freeBox;
    std::vector<Engine::Ref<RewardBox>> listrewardBoxs;
    Engine::Ref<Vantor::UI::FourRewardPopup> fourRewardPopup;
    float tickVideoAddTime = 1.0f;
    // The mega deal's slide-in button: shown once the tab has ticked a second without the deal
    // bought, hidden while it is bought. It opens the home screen's mega deal offer.
    Engine::Ref<Engine::GameObject> megaDealButton;
    float megaDealTime = 0;
    static constexpr float MegaDealWait = 1.0f;
    // How many won games in a row the info bubble beside the slots names: a won 1-vs-1 game
    // puts a box into a free slot.
    static constexpr int SlotWinningCount = 1;

    // The panel with its widgets under `parent` (the home screen), and its popups under
    // `popupParent`, registered with the scene's interface manager when it has one.
    static HomeRewardPanel* Create(Engine::World& world, Engine::GameObject* parent,
                                   Engine::GameObject* popupParent);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadVideo();
    void VideoAdd();
    void VideoAdd(Vantor::UI::AdMoviePopup* adMoviePopup, bool IsAction);
    void UpdateVideoAddTimer();
    void OnCompleteVideoAddPopup();
    void OnCancelVideoAddPopup();
    void OnCompleteVideoAdd(bool result);
    void OnCompleteVideoAdd(const std::string& error,
                            const std::optional<std::vector<std::string>>& listItem);
    void OnNextVideoAddRewardPopup();
    void UpdateMovieShare();
    void OnClickMoveShare();
    void OnClickMoveShareYes();
    void OnClickRewardList();
    // The tick's part for the mega deal button, `elapsed` the seconds the tick measured.
    void UpdateMegaDealButton(float elapsed);

    // RewardScreens.
    bool ShowPopup(const std::string& id, bool animate) override;
    void UpdateRewardBox() override;
    void UpdateRewardPointBox() override;
    void UpdateMovieShare(int iJewelry, int iCoin) override;
    void RefreshBag() override;

    // What a video's reward holds, summed over the catalog items (bundles) given.
    struct VideoReward {
        int coin = 0;
        int jewelry = 0;
        std::string ballSprite;
        int ballCount = 0;
        int ballRewards = 0;
    };
    static VideoReward SumRewards(const std::vector<std::string>& itemIds);
    // The next video's reward: the catalog items keyed "ADMOVIEREWARD-{count + 1}-{k}".
    static std::vector<std::string> NextVideoRewards();

private:
    float elapseVideoAddTime = 0;
};
