#pragma once
#include "game/ui/ShopData.h"

// Closes a section of the bag.
class EndShopData : public Vantor::UI::ShopData {};
