/*
 * Fills the text lines of a game between a player and the computer, reading the state afresh each
 * update. The drives come from VsComputerGame's shot list, while the totals, the turn and the end
 * of the game come from the GameManager. Line and Result only build strings from the values they
 * are given; Update puts them into whichever Text objects are set. Leaving and following the
 * screen size come first, so both work before a GameManager exists.
 */
#include "app/golf/VsComputerBoard.h"

#include <cmath>

#include "app/golf/VsComputerGame.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/core/AIGolfer.h"
#include "game/core/GameManager.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/UIController.h"

// The total is printed as given, not summed from the drives: a scored 212 and an unscored 180 with
// total 212 read "You  212 + out 180  = 212 yd". A time-out hides its yards.
std::string VsComputerBoard::Line(const std::string& who, const std::vector<Drive>& drives,
                                  int total) {
    std::string s = who;
    for (size_t i = 0; i < drives.size(); ++i) {
        const Drive& d = drives[i];
        s += i == 0 ? "  " : " + ";
        if (d.timeOut)
            s += "time-out";
        else
            s += (d.scored ? "" : "out ") + std::to_string(d.yards);
    }
    return s + "  = " + std::to_string(total) + " yd";
}

// The player's total stands first whoever wins: 395 against 410 gives "The computer drove further:
// 395 to 410 yd".
std::string VsComputerBoard::Result(int humanTotal, int computerTotal) {
    std::string score = std::to_string(humanTotal) + " to " + std::to_string(computerTotal) + " yd";
    if (humanTotal > computerTotal) return "You drove further: " + score;
    if (humanTotal < computerTotal) return "The computer drove further: " + score;
    return "A draw: " + score;
}

void VsComputerBoard::Update() {
    if (world().GetSystem<Engine::Input>().TakeBackKey()) {
        Leave();
        return;
    }
    FollowScreenSize();
    Vantor::GameManager* gm = Vantor::GameManager::Instance();
    if (!gm) return;
    Vantor::Golfer* own = gm->GetOwnerGolfer();
    Vantor::Golfer* other = gm->GetOtherGolfer();
    // Each drive is rounded on its own, 187.5 to 188, for display only.
    std::vector<Drive> humanYards, computerYards;
    for (const VsComputerGame::Shot& s : VsComputerGame::ShotsOf(world()))
        (s.computer ? computerYards : humanYards)
            .push_back({static_cast<int>(std::lround(s.distance)), s.Scored(), s.timeOut});
    int humanTotal = own ? own->TurnInfo().TotalDistance() : 0;
    int computerTotal = other ? other->TurnInfo().TotalDistance() : 0;
    if (Engine::Text* t = human.Get()) t->text = Line("You", humanYards, humanTotal);
    if (Engine::Text* t = computer.Get()) t->text = Line("Computer", computerYards, computerTotal);

    const bool ended = gm->GameState() == EGameState::End;
    if (Engine::Text* t = turn.Get()) {
        Vantor::Golfer* current = gm->CurrentGolfer();
        // The end is tested first, since a golfer may still be current then.
        if (ended)
            t->text = "Game over";
        else if (!current)
            t->text = "Getting ready";
        else if (dynamic_cast<Vantor::AIGolfer*>(current))
            t->text = "The computer's drive";
        else
            t->text = "Your drive: pull the ball down, release";
    }
    if (Engine::Text* t = result.Get()) {
        t->text = ended ? Result(humanTotal, computerTotal) : "";
        // Its panel shows only with the result.
        if (Engine::GameObject* panel = t->gameObject().parent();
            panel && panel->activeSelf() != ended)
            panel->SetActive(ended);
    }
}

void VsComputerBoard::Leave() {
    world().Quit();
}

void VsComputerBoard::FollowScreenSize() {
    const Engine::Screen& screen = Engine::Screen::Of(world());
    if (screenWidth_ < 0) {  // the swing screen was measured at this size
        screenWidth_ = screen.width;
        screenHeight_ = screen.height;
        return;
    }
    // During a held touch the old size is kept, so the change is still noticed on the first update
    // after release and the swing is not set up anew in mid-pull.
    if ((screen.width == screenWidth_ && screen.height == screenHeight_) ||
        world().GetSystem<Engine::Input>().GetMouseButton())
        return;
    screenWidth_ = screen.width;
    screenHeight_ = screen.height;
    if (auto* c = world().FindObjectOfType<Vantor::UI::UIController>()) c->Initialize();
    Vantor::GameManager* gm = Vantor::GameManager::Instance();
    Vantor::Golfer* own = gm ? gm->GetOwnerGolfer() : nullptr;
    if (Vantor::InputControl* in = own ? own->InputEvent() : nullptr) {
        in->Setup();
        // A resize must not bring up the ball image while the input is unusable.
        if (in->bUsable) in->ShowBallImage();
    }
}
