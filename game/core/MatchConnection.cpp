/*
 * Answers the lookups when no connection manager overrides them: each participant pointer is null,
 * so callers must test it before use.
 */
#include "game/core/MatchConnection.h"

namespace Vantor {

const std::string& MatchConnection::MatchMapName() const {
    // Static, because the returned reference must outlive the call.
    static const std::string none;
    return none;
}
MatchParticipant* MatchConnection::ConnectedParticipant(int) const {
    return nullptr;
}
MatchParticipant* MatchConnection::ParticipantByID(int) const {
    return nullptr;
}
MatchParticipant* MatchConnection::OwnParticipant() const {
    return nullptr;
}
MatchParticipant* MatchConnection::OtherParticipant() const {
    return nullptr;
}

}  // namespace Vantor
