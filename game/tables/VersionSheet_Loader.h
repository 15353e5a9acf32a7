#pragma once
#include <string>

#include "game/tables/SheetLoader.h"

// Runs a download routine of one of the VersionSheet tables.
class VersionSheet_Loader : public SheetLoader {
public:
    static void Load(Engine::GameObject& target, int idx, const std::string& label,
                     Engine::Routine routine) {
        LoadAs<VersionSheet_Loader>(target, idx, label, std::move(routine));
    }
};
