#pragma once
#include <string>

#include "game/core/EAILevel.h"

namespace Vantor {

// What the computer golfer reads of the participant it plays for. Header
// only, so the match core can ask a participant for it without linking the
// participant's code.
class ComputerOpponent {
public:
    virtual ~ComputerOpponent() = default;
    virtual EAILevel Level() const = 0;
    virtual std::string GetDriverID() const = 0;
    virtual int GetUsedDriverLevel() const = 0;
};

}  // namespace Vantor
