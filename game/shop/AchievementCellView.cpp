/*
 * Fills one row of the achievement list and carries out the taking of its reward. SetData copies
 * the row into _rowData, draws it and binds the button; the button's state then decides whether
 * the reward can be taken. A click shows the waiting popup and asks the manager for the reward,
 * and OnRecvieComplete records it, redraws the row as completed and hides the popup.
 */
#include "game/shop/AchievementCellView.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/AccountScreens.h"
#include "game/account/AchievManager.h"
#include "game/account/PlayerData.h"
#include "game/shop/ShopWidgets.h"

std::string AchievementCellView::AmountText(const std::string& amount) {
    // Cuts the last three digits without rounding: "1999" gives "1K" and "25000" gives "25K",
    // while "999" stays as it is.
    if (amount.size() < 4) return amount;
    return amount.substr(0, amount.size() - 3) + "K";
}

void AchievementCellView::SetData(const RowAchievementData& data, int index) {
    _rowData = data;
    dataIndex = index;
    indextemp = index;
    // The name stands in when there is no id; the reward request and the completion mark both use
    // this value.
    achievementId = data.id.empty() ? data.name : data.id;
    const Engine::GameObject& g = gameObject();
    if (auto* t = ShopWidgets::Find<Engine::Text>(g, "Name")) t->text = data.title;
    if (auto* t = ShopWidgets::Find<Engine::Text>(g, "Description")) t->text = data.description;
    auto* picture = ShopWidgets::Find<Engine::Image>(g, "RewardType");
    auto* amount = ShopWidgets::Find<Engine::Text>(g, "RewardAmount");
    if (data.rewardType == ERewardType::Currency) {
        if (picture) picture->sprite = data.strReward == "GC" ? coinSprite : jewelrySprite;
        if (amount) amount->text = AmountText(data.strAmount);
    } else {
        PlayerData* player = PlayerData::InstanceOrNull();
        if (picture && player)
            picture->sprite =
                player->GetCatalogCustomData(data.strReward, "imagename").value_or("");
        if (amount) amount->text = "x" + data.strAmount;
    }
    DrawProgress(data.currentStep, data.totalStep);
    // Whole steps only: 9.9 of 10 counts as 9 and is not enough. A row with all its steps done but
    // not yet flagged completed gets the take-reward button; only the cell's own copy changes, not
    // the list's row.
    const double c = std::floor(data.currentStep), t = std::floor(data.totalStep);
    if (!data.isCompleted && t > 0 && c / t >= 1 && _rowData.state != EAchievState::Completed)
        _rowData.state = EAchievState::Recived;
    Engine::Ref<AchievementCellView> self(this);
    ShopWidgets::Rebind(g, "Receive", [self] {
        if (self) self->OnReciveButtonClick();
    });
    SetActiveButton(_rowData.state);
}

void AchievementCellView::DrawProgress(double current, double total) {
    // Fractions are cut off for both the bar and the text: 2.7 of 5 shows "2 / 5" and a fill of
    // 0.4. A total below 1 leaves the bar empty instead of dividing by zero.
    const long c = static_cast<long>(current), t = static_cast<long>(total);
    const Engine::GameObject& g = gameObject();
    if (auto* bar = ShopWidgets::Find<Engine::Image>(g, "Progress/Fill"))
        bar->SetFillAmount(t > 0 ? static_cast<float>(c) / static_cast<float>(t) : 0.f);
    if (auto* text = ShopWidgets::Find<Engine::Text>(g, "Progress/Text"))
        text->text = std::to_string(c) + " / " + std::to_string(t);
}

void AchievementCellView::SetActiveButton(EAchievState state) {
    Engine::GameObject* receive = gameObject().Find("Receive");
    Engine::GameObject* complete = gameObject().Find("Complete");
    // None leaves both objects as they were, while Ready switches both off.
    if (state == EAchievState::None) return;
    if (receive) receive->SetActive(state == EAchievState::Recived);
    if (complete) complete->SetActive(state == EAchievState::Completed);
}

void AchievementCellView::OnReciveButtonClick() {
    AccountScreens::Of(world()).ShowWaitingPopup(true);
    Engine::Ref<AchievementCellView> self(this);
    AchievManager::Instance()->GetReward(achievementId, [self] {
        if (self) self->OnRecvieComplete();
    });
}

void AchievementCellView::OnRecvieComplete() {
    AchievManager* manager = AchievManager::Instance();
    // The taken reward is recorded under the name, not the id, because the list looks it up by
    // name when it sorts its rows.
    manager->SetReciveReward(_rowData.name);
    manager->SetAchievmentComplete(achievementId);
    _rowData.state = EAchievState::Completed;
    _rowData.currentStep = _rowData.totalStep;
    _rowData.isCompleted = true;
    DrawProgress(_rowData.totalStep, _rowData.totalStep);
    SetActiveButton(_rowData.state);
    AccountScreens::Of(world()).HideWaitingPopup(false);
}
