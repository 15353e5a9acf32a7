#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

// The board of a game against the computer: whose turn it is, each side's
// drives in yards with its running total, and the result once the game ends.
// The back key leaves the game, and the app.
class VsComputerBoard : public Engine::Cloneable<VsComputerBoard> {
public:
    Engine::Ref<Engine::Text> turn;
    Engine::Ref<Engine::Text> human;
    Engine::Ref<Engine::Text> computer;
    Engine::Ref<Engine::Text> result;

    void Update() override;
    struct Drive {
        int yards = 0;
        bool scored = true;  // false: out of the field or out of time, counts nothing
        bool timeOut = false;
    };
    // "You  310 + out 540 + time-out  = 310 yd": the drives of one side and their total.
    static std::string Line(const std::string& who, const std::vector<Drive>& drives, int total);
    // Who drove further, from the two totals.
    static std::string Result(int humanTotal, int computerTotal);

    // Leaves the game as the back key does.
    void Leave();

private:
    // A resized window moves the tee ball on the screen: the swing screen
    // measures again while nobody is pulling.
    void FollowScreenSize();
    int screenWidth_ = -1, screenHeight_ = -1;
};
