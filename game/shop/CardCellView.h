#pragma once
#include <array>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/shop/CardAtributte.h"

namespace Engine {
class Animator;
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine

// One row of the reward result list: its card places filled in order, then revealed one
// by one. The filled places sit centred in the row.
class CardCellView : public Engine::Component {
public:
    struct CardInfo {
        Engine::Ref<Engine::GameObject> cardCanvas;
        Engine::Ref<Engine::Animator> cardAnim;
        Engine::Ref<Engine::Animator> glowAnim;
        Engine::Ref<Engine::Animator> glitterAnim;
        Engine::Ref<Engine::Text> textItemTitle;
        std::array<Engine::Ref<Engine::Image>, 3> itemImage;  // driver and other, ball, currency
        bool revealed = false;
    };
    std::vector<CardInfo> arrCardInfo;
    int cellIndex = 0;
    int drawCellCount = 0;
    int itemImageIndex = 0;
    float placeSpacing = 300;

    // A row of `places` card places under `parent`, its centre `y` from the parent's.
    static CardCellView* Create(Engine::World& world, Engine::GameObject* parent, float y,
                                int places);

    void SetCellView(const CardAtributte& card);
    // Reveals the next filled place; false when none is left.
    bool SetActive();
    void SetDiable();
    int CellSize() const { return static_cast<int>(arrCardInfo.size()); }
    static const char* GetTitleName(Vantor::UI::EItemType type);

private:
    void LayOut();
};
