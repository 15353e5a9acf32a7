#pragma once
#include <string>
#include <vector>

#include "game/shop/CommonCard.h"

// A ball's card: the ball popup lists the packs under `listKeys`, or, when the list is empty,
// the ball's "BALLPOPUP-{card}-{n}" keys of the shop data.
class BallCard : public CommonCard {
public:
    std::vector<std::string> listKeys;
};
