#pragma once
#include <string>

#include "engine/ui/ListCellView.h"
#include "game/shop/AchiveData.h"

// One row of the achievement list: title, description, progress bar, reward, and the
// take-reward button or the reward-taken mark.
class AchievementCellView : public Engine::Cloneable<AchievementCellView, Engine::ListCellView> {
public:
    RowAchievementData _rowData;
    std::string achievementId;
    std::string coinSprite = "Coin", jewelrySprite = "Jewelry";
    int DataIndex() const { return dataIndex; }
    int indextemp = -1;

    void SetData(const RowAchievementData& data, int index);
    void SetActiveButton(EAchievState state);
    void OnReciveButtonClick();
    void OnRecvieComplete();

    // "1K" for 1000 to 1999 and so on; shorter amounts as they are.
    static std::string AmountText(const std::string& amount);

private:
    void DrawProgress(double current, double total);
};
