/*
 * Holds the turn, ball and camera state of a match as plain values that can be sent, compared and
 * checked. Wire passes the fields to a stream object in declared order, and IsWellFormed tells
 * whether the values are usable as a state. The check is separate from reading, so a receiver has
 * to call it itself.
 */
#pragma once
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/net/WireStream.h"
#include "game/core/EBallState.h"
#include "game/core/ECameraState.h"
#include "game/core/EGameState.h"

// A golfer's view of the running turn, sent whole to the other device when
// the match is resynchronised. Wire order is declared order.
struct SyncDataSnapshot : Engine::Net::WireFields<SyncDataSnapshot> {
    EGameState gameState = EGameState::None;  // int32
    int round = 0;                            // packed
    int currentGolfId = 0;                    // packed
    std::string ballItemId;
    Vantor::EBallState ballState = Vantor::EBallState::None;  // int32
    float ballPosX = 0, ballPosY = 0, ballPosZ = 0;
    float velocityX = 0, velocityY = 0, velocityZ = 0;
    float frictionFactor = 0;
    ECameraState camState = ECameraState::None;  // int32
    float camPosX = 0, camPosY = 0, camPosZ = 0;
    float camRotX = 0, camRotY = 0, camRotZ = 0, camRotW = 0;
    float camEulerY = 0;
    float camDamping = 0;
    float camChaseSpeed = 0;
    float camWantedPosX = 0, camWantedPosY = 0, camWantedPosZ = 0;

    // One template serves whatever stream type is passed in, so the field order is written once
    // here. A new field belongs at the same place in this list as in the declarations.
    template <class S>
    void Wire(S& s) {
        s(gameState);
        s(round, currentGolfId, ballItemId);
        s(ballState, ballPosX, ballPosY, ballPosZ, velocityX, velocityY, velocityZ, frictionFactor,
          camState, camPosX, camPosY, camPosZ, camRotX, camRotY, camRotZ, camRotW, camEulerY,
          camDamping, camChaseSpeed, camWantedPosX, camWantedPosY, camWantedPosZ);
    }
    // Compares member by member and exactly, without a tolerance for floats; a NaN makes even a
    // copy unequal.
    bool operator==(const SyncDataSnapshot&) const = default;

    // States inside their enums and every number finite.
    bool IsWellFormed() const {
        // An enum read as an integer can hold a number that no enumerator has. The last enumerator
        // is the upper bound, so one numbered above it would be rejected until the bound is moved.
        auto within = [](auto v, auto last) {
            return static_cast<int>(v) >= 0 && static_cast<int>(v) <= static_cast<int>(last);
        };
        if (!within(gameState, EGameState::End) || !within(ballState, Vantor::EBallState::Stop) ||
            !within(camState, ECameraState::FadeOut) || round < 0 || currentGolfId < 0)
            return false;
        // NaN and both infinities fail here; a finite number of any size passes.
        for (float f : {ballPosX, ballPosY, ballPosZ, velocityX, velocityY, velocityZ,
                        frictionFactor, camPosX, camPosY, camPosZ, camRotX, camRotY, camRotZ,
                        camRotW, camEulerY, camDamping, camChaseSpeed, camWantedPosX,
                        camWantedPosY, camWantedPosZ})
            if (!std::isfinite(f)) return false;
        return true;
    }
};
