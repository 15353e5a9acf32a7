#pragma once
#include <string>

#include "game/tables/SheetLoader.h"

// Runs a download routine of one of the ItemSheet tables.
class ItemSheet_Loader : public SheetLoader {
public:
    static void Load(Engine::GameObject& target, int idx, const std::string& label,
                     Engine::Routine routine) {
        LoadAs<ItemSheet_Loader>(target, idx, label, std::move(routine));
    }
};
