/*
 * Answers a ball's questions about its match from plain fields and records what the ball reports,
 * so a test can check a shot without running a match. Both kinds of turn end go into one list,
 * which keeps their order relative to each other.
 */
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/ShotFlow.h"

// The match around a ball, as the tests see it: every call is recorded.
struct RecordingShotFlow : Vantor::ShotFlow {
    struct TurnEnd {
        bool host = false;  // the host's measuring command, else the local end
        Engine::Vector3 position;
        EFieldType field = EFieldType::None;
    };
    bool multiPlay = false;
    bool host = true;
    std::string otherState = "PlayGame";
    std::vector<TurnEnd> turnEnds;
    std::vector<std::pair<Vantor::EBallFlightType, bool>> shots;
    int drops = 0;
    // Neither pointer is owned. Both stay null until the test sets them, and the getters pass that
    // null on.
    Vantor::Golfer* local = nullptr;
    Vantor::DrawBallPath* replay = nullptr;

    bool IsMultiPlay() const override { return multiPlay; }
    bool IsHost() const override { return host; }
    void OnShooting(Vantor::EBallFlightType t, bool perfect) override {
        shots.emplace_back(t, perfect);
    }
    void CmdSetupNextTurn(Engine::Vector3 p, EFieldType f) override {
        turnEnds.push_back({true, p, f});
    }
    void SetupNextTurnToClient(Engine::Vector3 p, EFieldType f) override {
        turnEnds.push_back({false, p, f});
    }
    void GetOtherPlayerState(std::function<void(const std::string&)> onState) override {
        // Answers before returning and calls without checking, so the caller must pass a callable.
        onState(otherState);
    }
    void OnDropOtherPlayer() override { ++drops; }
    Vantor::Golfer* LocalGolfer() const override { return local; }
    Vantor::DrawBallPath* PathReplay() const override { return replay; }
};
