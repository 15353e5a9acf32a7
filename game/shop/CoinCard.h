#pragma once
#include "game/shop/CommonCard.h"

// A coin pack's card: its coin amount with thousands separators when the pack's id names it.
class CoinCard : public CommonCard {
public:
    void OnUpdate(bool bLoad) override;
};
