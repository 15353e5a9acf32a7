#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RecycledList.h"
#include "game/ui/BallData.h"

namespace Engine {
class GameObject;
class RectTransform;
class Text;
class World;
}  // namespace Engine

namespace Vantor::UI {

class BallCellView;
class UIBallList;

// The in-match ball picker: a panel sliding up from the bottom with the balls in rows of
// three on a recycled list; a tap picks a ball for the next shot. One lists this device's
// balls with their counts, the other the opponent's as its device announced them.
class BallEnhancedScroller : public Engine::Component, public Engine::IRecycledListDelegate {
public:
    static constexpr float PanelHeight = 796.5f;
    static constexpr float ParkedY = 335;

    Engine::Ref<Engine::RecycledList> scroller;
    std::vector<std::shared_ptr<BallData>> _data;
    Engine::Ref<BallCellView> rowBallCellViewPrefab;
    Engine::Ref<UIBallList> ballList;
    Engine::Ref<Engine::RectTransform> backgroundRectTr;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::RectTransform> changeIconRectTr;
    // Every cell view handed out, in hand-out order (again at each hand-out).
    std::vector<Engine::Ref<BallCellView>> listCellView;
    int DataIndex = 0;
    int prevSelectedGroupIndex = 0;
    float moveY = ParkedY;
    std::string SelectedBallId;

    void Start() override;
    void OnEnable() override;
    void LoadMyData();
    void LoadMyData(const std::vector<std::string>& itemIds);
    void LoadOtherData(const std::vector<std::string>& arrItemId, const std::string& selectedBallId);
    void SetBackgroundResize();
    void Show();
    void Hide();
    void OnSelected(const RowBallDataGroup& group, int dataIndex, int groupIndex);
    void SetSelectedCard(const std::string& itemId);
    void OnUpdateCell();
    void SetCount(const std::string& itemId);
    bool IsExpireTiemItem(const std::string& itemId) const;

    int GetNumberOfCells(Engine::RecycledList& list) override;
    float GetCellViewSize(Engine::RecycledList& list, int dataIndex) override;
    Engine::ListCellView* GetCellView(Engine::RecycledList& list, int dataIndex,
                                      int cellIndex) override;

    // The rows loaded, for the screens and tests.
    int RowCount() const { return static_cast<int>(_data.size()); }

    // A picker panel at the bottom of `parent` (a canvas) with its title.
    static BallEnhancedScroller* Build(Engine::World& world, Engine::GameObject* parent,
                                       const std::string& name, const std::string& title);

private:
    void Given(const std::vector<std::string>& ids, bool own);
    void AddBall(RowBallDataGroup ball);
    void Reload();
    float RowHeight() const;
};

}  // namespace Vantor::UI
