#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/core/UsableWindDirection.h"

// The play settings of one map.
class MapDetaile {
public:
    std::string mapName;
    float driverDistance = 0;
    bool IsUsableItem = true;
    float turnTime = 15;
    float arrowSpeed = 2.5f;
    int minWindPower = 1;
    int maxWindPower = 1;
    UsableWindDirection usableWindDirect;
    bool isRandomTee = false;
    // Shared between a record and its copies.
    std::shared_ptr<std::vector<std::string>> teeArr = std::make_shared<std::vector<std::string>>();

    // Every field copied, the wind directions deeply, the tee array shared.
    MapDetaile Copy() const { return *this; }
    // A uniformly drawn tee name from the World's random source; empty without tees.
    std::string GetRandomTee() const;

    template <class V>
    void Fields(V& v) {
        v("mapName", mapName);
        v("driverDistance", driverDistance);
        v("IsUsableItem", IsUsableItem);
        v("turnTime", turnTime);
        v("arrowSpeed", arrowSpeed);
        v("minWindPower", minWindPower);
        v("maxWindPower", maxWindPower);
        v("usableWindDirect", usableWindDirect);
        v("isRandomTee", isRandomTee);
        v("teeArr", *teeArr);
    }
};
