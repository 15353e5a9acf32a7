#pragma once
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
class MegaDealPopupItem;

// What a store pack holds, one row per slot of its card.
class MegaDealPopup : public Vantor::UI::UIPopup {
public:
    std::vector<Engine::Ref<MegaDealPopupItem>> listMegaDealPopupItems;

    // The popup with `rows` rows and a close button, hidden, under `parent`.
    static MegaDealPopup* Build(Engine::World& world, Engine::GameObject* parent, size_t rows);

    using UIPopup::Show;
    virtual void Show(const std::vector<std::string>& listKeys);
    void BlankItem(size_t index);
};
