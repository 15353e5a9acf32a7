#pragma once
#include <string>

#include "game/ui/ShopData.h"

// The title row of a section of the bag.
class TitleShopData : public Vantor::UI::ShopData {
public:
    bool isTime = false;  // the section of time-limited items
    std::string title;    // the section's UI text key
};
