#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/account/ItemDefine.h"
#include "game/shop/RowShopData.h"
#include "game/ui/CellView.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

// One row of the bag: up to four item cells (places "Place0" to "Place3", each with its
// normal and unlimited look, equipped mark, new-item badge and countdown), found by path
// when a copy made by the list wakes.
class CellViewRow : public Engine::Cloneable<CellViewRow, Vantor::UI::CellView> {
public:
    struct CellViewRowGroup {
        Engine::Ref<Engine::GameObject> initCardGroup, unlimitCardGroup;
        Engine::Ref<Engine::Image> bgImage;
        Engine::Ref<Engine::GameObject> empty, use;
        Engine::Ref<Engine::Text> title;
        int titleSize = 0;  // the name's font size before it was fitted
        Engine::Ref<Engine::Image> icon;
        Engine::Ref<Engine::Text> count;
        Engine::Ref<Engine::GameObject> upgrade;
        Engine::Ref<Engine::Image> upgradecount;
        Engine::Ref<Engine::Text> upgradelevel;
        Engine::Ref<Engine::GameObject> upgradeenable, unlimited, badge;
        Engine::Ref<Engine::Text> timeday, timehourmin;
        Engine::Ref<Engine::Image> unlimitIconImage;
    };
    using SelectedDelegate = std::function<void(int index, CellViewRow* cellView,
                                                ItemDefine::ECategory eCategory,
                                                const RowShopDataGroup& rowShopDataGroup)>;

    std::shared_ptr<RowShopData> _rowData;
    std::vector<CellViewRowGroup> listGroup;
    std::string initBGSprite = "panel_card";
    std::string unlimitBGSprite = "btn_warning";
    SelectedDelegate selected;
    float elapseTime = 0;
    float tickTime = 60;

    int DataIndex() const { return dataIndex_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetData(int dataIndex, std::shared_ptr<Vantor::UI::ShopData> data) override;
    void SelectedChanged(int index, bool selected);
    // The button of place `index`.
    void OnSelected(int index);
    // The countdown labels of a time row, at once.
    void UpdateTick();
    const std::shared_ptr<RowShopData>& GetRowShopData() const { return _rowData; }
    void ClearListGroup() { listGroup.clear(); }
    void AddListGroup(CellViewRowGroup group) { listGroup.push_back(std::move(group)); }

    // A countdown's labels: "{h}h{m}m" under a day (a last minute counts as one), else
    // "D-{days}"; the other label is empty.
    struct Countdown {
        std::string day, hourMin;
    };
    static Countdown CountdownText(std::chrono::seconds left);

private:
    void Bind();
    void Leave();
};
