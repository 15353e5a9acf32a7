#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RecycledList.h"
#include "game/shop/MailData.h"

class MailCellView;

// The mailbox's list: unconfirmed mails first, a message cell or a gift cell per row, only
// the cells in view exist.
class MailEnhancedScroller : public Engine::Component, public Engine::IRecycledListDelegate {
public:
    Engine::Ref<Engine::RecycledList> scroller;
    std::optional<std::vector<std::shared_ptr<MailData>>> _data;
    Engine::Ref<MailCellView> messageCellTemplate, itemCellTemplate;
    Engine::Ref<Engine::GameObject> loadingCircleObj;
    std::function<void()> onChangedValues;  // after a row was removed

    void Init(std::function<void()> onChanged) { onChangedValues = std::move(onChanged); }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void LoadData(const std::vector<MailInfoGroup>& mailInfoList);
    void SetDeletedMail(int dataIndex);
    const RowMailData* Row(int dataIndex) const;

    int GetNumberOfCells(Engine::RecycledList& list) override;
    float GetCellViewSize(Engine::RecycledList& list, int dataIndex) override;
    Engine::ListCellView* GetCellView(Engine::RecycledList& list, int dataIndex,
                                      int cellIndex) override;

private:
    MailCellView* TemplateFor(int dataIndex) const;
};
