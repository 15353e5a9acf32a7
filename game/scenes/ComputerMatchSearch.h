#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/core/MapUIData.h"
#include "game/shop/MatchEntry.h"

namespace Engine {
class World;
}

namespace Vantor {

// The main scene's way into a game while no relay search is wired: a 1-vs-1
// entry "searches" for a while, finds nobody, and the computer opponent stands
// in; the match-making screen shows it, and when its presentation ends the game
// starts. A single-play entry starts at once.
class ComputerMatchSearch : public Engine::Component, public MatchEntry {
public:
    // Starts the game of a row: its map (`enterTeeName`) is the course's name.
    std::function<bool(Engine::World&, const MapUIData& row, std::string& error)> startGame;
    float searchSeconds = 3.f;

    void Awake() override;
    void OnDestroy() override;

    bool StartQuickMatch(EGameType type, EModeType modeType, ERuleType rule) override;
    bool StartMatch(EGameType type, EModeType modeType, ERuleType rule,
                    const std::string& sceneName, const std::string& mapName) override;
    bool StartSinglePlay(EGameType type, EModeType modeType, ERuleType rule,
                         const std::string& sceneName, const std::string& mapName) override;
    void LeaveSearch() override;

    bool IsSearching() const { return search.has_value(); }

private:
    bool Begin(MapUIData row);
    Engine::Routine Search(MapUIData row);
    void Enter(const MapUIData& row);
    std::optional<Engine::RoutineHandle> search;
};

}  // namespace Vantor
