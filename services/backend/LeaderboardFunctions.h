#pragma once
#include <string>

namespace Services {

class CloudFunctionRegistry;
struct BackendServiceSettings;

// "UpdateDistanceLeaderboard": keeps the player's best drive (statistic
// "best") and best add-up total (statistic "total"), refusing distances no
// drive of the game reaches.
void RegisterLeaderboardFunctions(CloudFunctionRegistry& registry);

// Fills the data file with `count` made-up players (accounts "seed-player-N"
// with a name, country, rating, counts and distances) so that the
// leaderboards have rows above and below a real player. Running it again
// updates the same accounts. With `pictureHost` ("http://HOST:PORT", the HTTP server
// that will serve the data file), each gets the address of its profile picture there.
// False with the reason when the service cannot start.
bool SeedLeaderboardPlayers(const BackendServiceSettings& settings, int count, std::string* error,
                            const std::string& pictureHost = {});

}  // namespace Services
