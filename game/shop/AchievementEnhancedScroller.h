/*
 * Declares the component that is both owner of the achievement rows and delegate of the recycled
 * list showing them: OnUpdate supplies the data, and the list pulls cells through the delegate
 * methods.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RecycledList.h"
#include "game/account/AchievInfo.h"
#include "game/shop/AchiveData.h"

namespace Engine {
class Text;
}
class AchievementCellView;

// The achievement list: rewards to take first, then achievements in progress, then the
// rewards taken.
class AchievementEnhancedScroller : public Engine::Component, public Engine::IRecycledListDelegate {
public:
    Engine::Ref<Engine::RecycledList> scroller;
    // In display order. Row() casts each element to RowAchievementData, so no other kind of row
    // may be added.
    std::vector<std::shared_ptr<AchiveData>> _data;
    Engine::Ref<AchievementCellView> rowAchievementViewPrefab;
    Engine::Ref<Engine::Text> completeCountText;
    std::vector<Engine::Ref<AchievementCellView>> cellViewList;

    void Start() override;
    void OnUpdate(std::vector<AchievInfo>& achievList);
    // Null when the index is out of range. The row still belongs to _data, so do not keep the
    // pointer past the next OnUpdate.
    const RowAchievementData* Row(int dataIndex) const;

    int GetNumberOfCells(Engine::RecycledList& list) override;
    float GetCellViewSize(Engine::RecycledList& list, int dataIndex) override;
    Engine::ListCellView* GetCellView(Engine::RecycledList& list, int dataIndex,
                                      int cellIndex) override;
};
