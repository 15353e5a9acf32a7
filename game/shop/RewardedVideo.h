#pragma once
#include <functional>

namespace Engine {
class World;
}

// A rewarded video for a reward screen: shown when one is loaded, its reward action run
// once the player has watched it to the end. None loaded: the notice "ADVIDEO_NOTLOAD"
// and no call back; closed early: the busy popup goes and the action is dropped. A next
// video is loaded after each show.
class RewardedVideo {
public:
    // False when no video could be shown.
    static bool ShowReward(Engine::World& world, std::function<void()> onReward);
};
