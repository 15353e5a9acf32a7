#pragma once
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/SingletonComponent.h"

// The pictures the screens share for the whole run: country flags (by country
// index), reward-box pictures (by box type minus one) and the seven-day slot
// backgrounds (0 collected or not yet due, 1 collectable now). The first
// instance survives scene changes; the copies of later scenes remove themselves.
class ResourceManager : public SingletonComponent<ResourceManager> {
public:
    std::vector<std::string> flagList;
    std::vector<std::string> rewardBoxList;
    std::vector<std::string> slotBg;

    void Awake() override {
        SingletonComponent::Awake();
        if (!isInstance) world().DontDestroyOnLoad(&gameObject());
    }
};
