/*
 * Turns the achievements into sorted rows and feeds them to a recycled list. OnUpdate rebuilds
 * _data, writes the completed count and reloads the list, which then calls back for the number of
 * cells, their size and each cell's view. Those callbacks read only _data and the prefab, so the
 * rows have to be complete before ReloadData.
 */
#include "game/shop/AchievementEnhancedScroller.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/AchievManager.h"
#include "game/shop/AchievementCellView.h"

void AchievementEnhancedScroller::Start() {
    if (scroller) scroller->SetDelegate(this);
}

void AchievementEnhancedScroller::OnUpdate(std::vector<AchievInfo>& achievList) {
    world().log.Info("Achievement Count : " + std::to_string(achievList.size()));
    AchievManager* manager = AchievManager::Instance();
    // An empty list prompts the manager's setup, but the method does not stop here: the rows and
    // the count are still rebuilt from achievList.
    if (achievList.empty()) manager->Setup();
    _data.clear();
    size_t taken = 0;  // rows of taken rewards at the end
    int complete = 0;
    // One pass sorts the rows by where each is inserted: rewards to take at the front, taken ones
    // at the back, the rest just before the taken ones. With A to take, B in progress, C taken, D
    // to take and E in progress, the result is D, A, B, E, C, so rewards to take end up in reverse
    // order.
    for (const AchievInfo& a : achievList) {
        if (a.isHide) continue;
        auto row = std::make_shared<RowAchievementData>();
        row->name = a.name;
        row->id = a.androidId;
        row->isCompleted = a.completed;
        row->title = a.uiTitle;
        row->description = a.desc;
        row->currentStep = a.currentStep;
        row->totalStep = a.totalStep;
        row->rewardType = a.rewardType;
        row->strReward = a.reward;
        row->strAmount = std::to_string(a.rewardAmount);
        if (a.completed) ++complete;
        if (a.completed && manager->IsRecivedReward(a.name)) {
            row->state = EAchievState::Completed;
            _data.push_back(row);
            ++taken;
        } else if (a.completed) {
            row->state = EAchievState::Recived;
            _data.insert(_data.begin(), row);
        } else {
            row->state = EAchievState::Ready;
            _data.insert(_data.end() - static_cast<std::ptrdiff_t>(taken), row);
        }
    }
    if (completeCountText)
        completeCountText->text =
            std::to_string(complete) + " / " + std::to_string(achievList.size());
    // Opened in the frame it was made: the list may not have met its delegate yet.
    if (scroller && scroller->delegate() != this) scroller->SetDelegate(this);
    if (scroller) scroller->ReloadData(0);
}

const RowAchievementData* AchievementEnhancedScroller::Row(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return nullptr;
    // The cast is unchecked and relies on _data holding RowAchievementData rows, which is what
    // OnUpdate puts there.
    return static_cast<const RowAchievementData*>(_data[static_cast<size_t>(dataIndex)].get());
}

int AchievementEnhancedScroller::GetNumberOfCells(Engine::RecycledList&) {
    return static_cast<int>(_data.size());
}

float AchievementEnhancedScroller::GetCellViewSize(Engine::RecycledList&, int) {
    auto* rt = rowAchievementViewPrefab
                   ? rowAchievementViewPrefab->gameObject().GetComponent<Engine::RectTransform>()
                   : nullptr;
    // Without a prefab or its RectTransform, rows are still given a usable height.
    return rt ? rt->sizeDelta().y : 240.f;
}

Engine::ListCellView* AchievementEnhancedScroller::GetCellView(Engine::RecycledList& list,
                                                               int dataIndex, int) {
    const RowAchievementData* row = Row(dataIndex);
    if (!row || !rowAchievementViewPrefab) return nullptr;
    auto* cell = static_cast<AchievementCellView*>(list.GetCellView(*rowAchievementViewPrefab));
    // The list may hand back a cell that showed another row before, so SetData has to write
    // everything that differs between rows.
    cell->SetData(*row, dataIndex);
    cellViewList.emplace_back(cell);
    return cell;
}
