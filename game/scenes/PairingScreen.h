#pragma once
#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "game/core/UIBase.h"
#include "game/net/MatchMakingScreen.h"

namespace Engine {
class Text;
}

namespace Vantor {

// The plain match-making screen of the app's lobby: one line saying whether it is
// searching or whom it found, and, once the opponent has been shown for
// `presentSeconds`, the way into the course.
class PairingScreen : public UI::UIBase, public MatchMakingScreen {
public:
    static constexpr const char* SearchingText = "Searching for an opponent...";

    Engine::Ref<Engine::Text> label;
    float presentSeconds = 1.5f;

    void SetOtherPlayerProfile(const PlayerInfo& info, std::function<void()> enterScene) override;
    void OnRestart() override;
    void OnBackButtonClick() override;

    // The opponent shown last (empty while searching).
    const std::string& OpponentName() const { return opponent_; }
    int PresentedCount() const { return presented_; }

private:
    Engine::Routine Present(std::function<void()> enterScene);
    void Say(const std::string& text);

    std::string opponent_;
    int presented_ = 0;
    Engine::RoutineHandle presenting_;
};

}  // namespace Vantor
