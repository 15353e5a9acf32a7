/*
 * Shows the found opponent for a fixed time, then runs the callback that leads on; one coroutine
 * handle carries that wait, so a new opponent, a restart and the back button each stop a pending
 * one first.
 */
#include "game/scenes/PairingScreen.h"

#include "engine/ui/Text.h"

namespace Vantor {

void PairingScreen::SetOtherPlayerProfile(const PlayerInfo& info,
                                          std::function<void()> enterScene) {
    opponent_ = info.name.empty() ? std::string("Opponent") : info.name;
    ++presented_;
    Say("vs " + opponent_);
    StopCoroutine(presenting_);
    presenting_ = StartCoroutine(Present(std::move(enterScene)));
}

Engine::Routine PairingScreen::Present(std::function<void()> enterScene) {
    co_await Engine::WaitForSeconds{presentSeconds};
    // Cleared before the callback, so that a restart or back press made from inside it does not
    // stop the routine running it.
    presenting_ = {};
    if (enterScene) enterScene();
}

void PairingScreen::OnRestart() {
    StopCoroutine(presenting_);
    presenting_ = {};
    opponent_.clear();
    Say(SearchingText);
}

void PairingScreen::OnBackButtonClick() {
    StopCoroutine(presenting_);
    presenting_ = {};
    opponent_.clear();
    gameObject().SetActive(false);
}

void PairingScreen::Say(const std::string& text) {
    gameObject().SetActive(true);
    if (label) label->text = text;
}

}  // namespace Vantor
