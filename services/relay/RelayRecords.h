#pragma once
#include <cstdint>
#include <string>

namespace Services {

// Why the relay service (or the client on its behalf) said no.
enum class RelayErrorCode : uint8_t {
    None = 0,
    BadRequest = 1,    // malformed, or a value out of range
    TooLarge = 2,      // a request or packet above the size limit
    UnknownMatch = 3,  // no such match, or it is gone
    MatchFull = 4,
    WrongPassword = 5,
    NotInMatch = 6,  // the device does not hold that match
    NotHost = 7,     // only the match's host may do that
    UnknownNode = 8,
    AlreadyInMatch = 9,  // a device holds one match at a time
    ServiceFull = 10,
    NotConnected = 11,  // the client is stopped or its link is down
    NoAnswer = 12,      // the service did not answer in time
    Closed = 13,        // the match ended (destroyed, host left, expired, timed out)
};

const char* RelayErrorName(RelayErrorCode code);

struct RelayError {
    RelayErrorCode code = RelayErrorCode::None;
    std::string reason;
    bool Ok() const { return code == RelayErrorCode::None; }
};

// A listed match, as a listing answers it.
struct RelayMatchInfo {
    uint64_t networkId = 0;
    std::string name;
    int currentSize = 0;  // devices connected to it
    int maxSize = 0;
    int averageRating = 0;
};

struct RelayListRequest {
    int page = 0;
    int pageSize = 10;
    std::string nameFilter;  // contained in the name; empty lists every match
    bool leaveOutPrivate = true;
    int ratingTarget = 0;  // nearest average rating first
    int domain = 0;
};

struct RelayCreateRequest {
    std::string name;
    int size = 2;
    bool listed = true;
    std::string password;  // a match with a password is private
    int rating = 0;
    int domain = 0;
};

struct RelayJoinRequest {
    uint64_t networkId = 0;
    std::string password;
    int rating = 0;
    int domain = 0;
};

// The match a device holds after a create or a join.
struct RelayCurrentMatch {
    uint64_t networkId = 0;
    uint32_t nodeId = 0;      // this device in the match
    uint32_t hostNodeId = 0;  // the host's node (this device's own when it created it)
    int domain = 0;
    bool isHost = false;
};

}  // namespace Services
