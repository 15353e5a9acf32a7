#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/ui/BallData.h"
#include "game/ui/CellView.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine

namespace Vantor::UI {

// One row of the in-match ball picker: three places, each with background, ball
// picture, unlimited mark, name, count and stat lines. A copy made by the list binds
// its own places (children "Place0" to "Place2") when it wakes.
class BallCellView : public Engine::Cloneable<BallCellView, CellView> {
public:
    static constexpr int Places = 3;

    struct CellViewRowGroup {
        Engine::Ref<Engine::Button> button;
        Engine::Ref<Engine::Image> imageBackground, imageBall, imageUnlimit;
        Engine::Ref<Engine::Text> textName, textCount, textStatKey, textStatValue;
        std::string id;

        void SetActiveAttribute(bool value);
        void SetActiveAll(bool value);
    };
    using SelectedDelegate =
        std::function<void(const RowBallDataGroup& group, int dataIndex, int groupIndex)>;

    std::vector<CellViewRowGroup> listGroup;
    std::array<std::string, 2> arrBackgroundSprites{"panel_card", "btn_warning"};
    std::shared_ptr<RowBallData> _rowData;
    SelectedDelegate selected;
    int DataIndex = -1;

    void Awake() override;
    void SetData(const std::shared_ptr<BallData>& data, int dataIndex,
                 const std::string& selectedBallId);
    void OnSelected(int index);
    void SetDisableBackground(int prevIndex);
    void SetBackground(const std::string& id);
    void SetCount(const std::string& itemId);
    bool IsExpireTimeItem(const std::string& itemId) const;

    // "+30 %" lines of a ball's stats and the labels beside them, "\r\n" between lines.
    static std::pair<std::string, std::string> StatTexts(Engine::World& world,
                                                         const std::string& itemId);
    // The row template: three places of `width` each, `height` high.
    static BallCellView* Build(Engine::World& world, Engine::GameObject* parent, float width,
                               float height);

    static constexpr auto kSceneFields =
        Engine::SceneFields<BallCellView>(&BallCellView::arrBackgroundSprites);

private:
    void Bind();
};

}  // namespace Vantor::UI
