#pragma once
#include <functional>

#include "game/core/ShotFlow.h"

// The match around the ball of a practice drive: one device, no peer; the
// ball's turn end hands its resting point to `onRest`.
class PracticeShotFlow : public Vantor::ShotFlow {
public:
    std::function<void(Engine::Vector3, EFieldType)> onRest;

    bool IsMultiPlay() const override { return false; }
    bool IsHost() const override { return true; }
    void OnShooting(Vantor::EBallFlightType, bool) override {}
    void CmdSetupNextTurn(Engine::Vector3 p, EFieldType f) override { Rest(p, f); }
    void SetupNextTurnToClient(Engine::Vector3 p, EFieldType f) override { Rest(p, f); }
    void GetOtherPlayerState(std::function<void(const std::string&)> onState) override {
        if (onState) onState("PlayGame");
    }
    void OnDropOtherPlayer() override {}
    Vantor::Golfer* LocalGolfer() const override { return nullptr; }
    Vantor::DrawBallPath* PathReplay() const override { return nullptr; }

private:
    void Rest(Engine::Vector3 p, EFieldType f) {
        if (onRest) onRest(p, f);
    }
};
