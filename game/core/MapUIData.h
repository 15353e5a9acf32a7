#pragma once
#include <string>

#include "engine/core/Math.h"
#include "game/core/EEntryfeeCheck.h"
#include "game/core/EGameType.h"
#include "game/core/EModeType.h"

// One map card row: what the card shows, what locks it and which game it starts.
struct MapUIData {
    std::string name;
    int entryrestrictionspoint = 0;    // rating needed under the Score lock
    int coursemin = 0, coursemax = 0;  // the course's yards shown on the card
    int reward = 0;
    int entryfee = 0;  // coins
    EEntryfeeCheck entryfeeCheck = EEntryfeeCheck::None;
    EGameType gameType = EGameType::None;
    EModeType modeType = EModeType::None;
    std::string enterSceneName;  // the scene to load
    std::string enterTeeName;    // the map (tee set) of the game

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("entryrestrictionspoint", entryrestrictionspoint);
        v("coursemin", coursemin);
        v("coursemax", coursemax);
        v("reward", reward);
        v("entryfee", entryfee);
        v("entryfeeCheck", entryfeeCheck);
        v("gameType", gameType);
        v("modeType", modeType);
        v("enterSceneName", enterSceneName);
        v("enterTeeName", enterTeeName);
    }
};

// The map title a tapped card leaves for the match-making and result screens.
struct SelectedMapInfo {
    std::string titleName;
    Engine::Color titleColor = Engine::Color::white();
    std::string ribbonSprite;  // the ribbon picture's sprite key
};
