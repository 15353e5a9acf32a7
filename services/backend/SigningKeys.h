#pragma once
#include <string>

namespace Services {

// The server's secrets for the sign-in and store stand-ins: identity tokens
// and receipts are signed with them. Kept in a file beside the player data,
// made at random on first start and readable by the owner only.
struct SigningKeys {
    std::string identityKey;
    std::string receiptKey;

    // Reads the key file, or makes it when it does not exist. False with the
    // reason when it cannot be read or made, is damaged, or others may read it.
    static bool LoadOrCreate(const std::string& path, SigningKeys& out, std::string* error);
    // Fresh random keys, kept nowhere (a data file in memory).
    static bool Random(SigningKeys& out);
};

}  // namespace Services
