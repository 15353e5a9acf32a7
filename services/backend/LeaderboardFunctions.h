#pragma once
#include <functional>
#include <random>
#include <string>

#include "services/backend/BackendRecords.h"

namespace Services {

class BackendStore;
class CloudFunctionRegistry;
class TitleContent;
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

// The made-up players every data file holds, so that a new player's boards have other
// players on them: server data "LeaderboardPlayers" says how many, and they are the first
// that many of the players above (their figures as `SeedLeaderboardPlayers` with that
// count gives them). A player the file holds already is left as it is. Runs inside the
// caller's transaction; `newId` gives an unused account id.
void SeedTitlePlayers(BackendStore& store, const TitleContent& content, TimePoint now,
                      std::mt19937_64& random, const std::function<std::string()>& newId);

}  // namespace Services
