#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/account/ItemDefine.h"
#include "game/ui/ShopData.h"

// The values of one item cell of the bag, computed when the list is built.
struct RowShopDataGroup {
    int id = 0;  // the item's position in the list it was read from
    std::string title;
    ItemDefine::ECategory eCategoryDisplay = ItemDefine::ECategory::none;
    Engine::Color colortitle = Engine::Color::white();
    std::string icon;
    std::string count;
    bool upgrade = false;
    float upgradecount = 0;
    int upgradelevel = 1;
    bool upgradeenable = false;
    bool unlimited = false;
    bool badge = false;
};

// A row of up to four item cells of one section of the bag.
class RowShopData : public Vantor::UI::ShopData {
public:
    static constexpr size_t Places = 4;
    std::vector<RowShopDataGroup> listGroup;
    ItemDefine::ECategory eCategory = ItemDefine::ECategory::none;
};

// The row kinds: the class alone picks the row's cell template.
class AvatarRowShopData : public RowShopData {};
class BallRowShopData : public RowShopData {};
class DriverRowShopData : public RowShopData {};
class GolfTeeRowShopData : public RowShopData {};
class TimeRowShopData : public RowShopData {};
