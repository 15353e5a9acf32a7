/*
 * Holds the mailbox rows and serves them to the recycled list as its delegate. LoadData copies the
 * mails into rows and reloads the list, which then asks for count, height and cell of each row it
 * needs. A cell reports a deleted mail by its index; the row is erased, the list reloaded and the
 * owner told through onChangedValues.
 */
#include "game/shop/MailEnhancedScroller.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/MailCellView.h"

void MailEnhancedScroller::Start() {
    if (scroller) scroller->SetDelegate(this);
}

void MailEnhancedScroller::OnEnable() {
    if (loadingCircleObj) loadingCircleObj->SetActive(true);
}

void MailEnhancedScroller::OnDisable() {
    if (loadingCircleObj) loadingCircleObj->SetActive(false);
}

void MailEnhancedScroller::LoadData(const std::vector<MailInfoGroup>& mailInfoList) {
    // An empty list only hides the loading circle; rows from an earlier load stay as they are.
    if (mailInfoList.empty()) {
        if (loadingCircleObj) loadingCircleObj->SetActive(false);
        return;
    }
    if (loadingCircleObj) loadingCircleObj->SetActive(true);
    auto& rows = _data ? *_data : _data.emplace();
    rows.clear();
    for (const MailInfoGroup& mail : mailInfoList) {
        auto row = std::make_shared<RowMailData>();
        // Inserting at the front reverses the unconfirmed mails, while confirmed ones keep their
        // order: A (unconfirmed), B (confirmed), C (unconfirmed) becomes C, A, B.
        row->group = RowMailDataGroup{mail.mailType,     mail.info.mailId,       mail.info.sender,
                                      mail.info.message, mail.info.confirmation, mail.info.item};
        // Unconfirmed mails stand first.
        if (mail.info.confirmation)
            rows.push_back(std::move(row));
        else
            rows.insert(rows.begin(), std::move(row));
    }
    // Opened in the frame it was made: the list may not have met its delegate yet.
    if (scroller && scroller->delegate() != this) scroller->SetDelegate(this);
    // Needs the delegate set above, because the rows are read through it.
    if (scroller) scroller->ReloadData(0);
    if (loadingCircleObj) loadingCircleObj->SetActive(false);
}

void MailEnhancedScroller::SetDeletedMail(int dataIndex) {
    if (!_data || dataIndex < 0 || dataIndex >= static_cast<int>(_data->size())) return;
    // Later rows move down by one: after erasing row 1, the former row 2 is row 1. Cells keep the
    // index they were filled with, so the reload must follow.
    _data->erase(_data->begin() + dataIndex);
    if (scroller) scroller->ReloadData(0);
    if (auto cb = onChangedValues) cb();
}

const RowMailData* MailEnhancedScroller::Row(int dataIndex) const {
    if (!_data || dataIndex < 0 || dataIndex >= static_cast<int>(_data->size())) return nullptr;
    // The cast holds because LoadData stores nothing but RowMailData; code that fills _data
    // elsewhere must keep to that. The pointer lasts only until the row is erased or reloaded.
    return static_cast<const RowMailData*>((*_data)[static_cast<size_t>(dataIndex)].get());
}

// A gift text selects the gift cell; an index out of range falls to the message cell.
MailCellView* MailEnhancedScroller::TemplateFor(int dataIndex) const {
    const RowMailData* row = Row(dataIndex);
    return row && !row->group.itemId.empty() ? itemCellTemplate.Get() : messageCellTemplate.Get();
}

int MailEnhancedScroller::GetNumberOfCells(Engine::RecycledList&) {
    return _data ? static_cast<int>(_data->size()) : 0;
}

float MailEnhancedScroller::GetCellViewSize(Engine::RecycledList&, int dataIndex) {
    MailCellView* t = TemplateFor(dataIndex);
    auto* rt = t ? t->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
    // Height used when the template or its RectTransform is missing.
    return rt ? rt->sizeDelta().y : 200.f;
}

Engine::ListCellView* MailEnhancedScroller::GetCellView(Engine::RecycledList& list, int dataIndex,
                                                        int) {
    MailCellView* t = TemplateFor(dataIndex);
    const RowMailData* row = Row(dataIndex);
    if (!t || !row) return nullptr;
    auto* cell = static_cast<MailCellView*>(list.GetCellView(*t));
    cell->SetData(*row, dataIndex);
    Engine::Ref<MailEnhancedScroller> self(this);
    // Set on every hand-out; the Ref covers a cell that outlives this list.
    cell->deleted = [self](int index) {
        if (self) self->SetDeletedMail(index);
    };
    return cell;
}
