#pragma once
#include <string>

#include "game/tables/SheetLoader.h"

// Runs a download routine of one of the ShopSheet tables.
class ShopSheet_Loader : public SheetLoader {
public:
    static void Load(Engine::GameObject& target, int idx, const std::string& label,
                     Engine::Routine routine) {
        LoadAs<ShopSheet_Loader>(target, idx, label, std::move(routine));
    }
};
