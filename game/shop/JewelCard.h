#pragma once
#include "game/shop/MegaDealCard.h"

// A store pack card of jewels: one slot whose pictures come from the pack's picture names.
class JewelCard : public MegaDealCard {
public:
    // The card of the pack on `key`, `pictures` pictures on its slot, under `parent`.
    static JewelCard* Build(Engine::World& world, Engine::GameObject* parent, Engine::Vector2 at,
                            const std::string& key, size_t pictures = 2);

    void Show() override;
};
