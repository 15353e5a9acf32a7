#pragma once
#include <functional>
#include <vector>

#include "engine/ui/ListCellView.h"
#include "game/shop/MailData.h"
#include "services/backend/BackendRecords.h"

namespace Engine {
class Text;
}

// Base of the mailbox's two cell kinds. The list hands a cell out again for other rows, so
// each fill sets everything the cell shows; its labels are found below the cell by name.
class MailCellView : public Engine::Cloneable<MailCellView, Engine::ListCellView> {
public:
    RowMailData _rowData;
    std::function<void(int)> deleted;  // set by the list each time it hands the cell out
    int DataIndex() const { return dataIndex_; }

    virtual void SetData(const RowMailData& data, int index);
    // The delete button, and the last step of a receive.
    void OnDeleteButtonClick();

protected:
    Engine::Text* Label(const char* name) const;
    int dataIndex_ = -1;
};

// A plain message.
class MessageMailCellView : public Engine::Cloneable<MessageMailCellView, MailCellView> {
public:
    void SetData(const RowMailData& data, int index) override;
};

// A gift: coins, jewels or a catalog item, taken with the receive button.
class ItemMailCellView : public Engine::Cloneable<ItemMailCellView, MailCellView> {
public:
    std::vector<std::string> currencySprites{"Coin", "Jewelry"};

    void SetData(const RowMailData& data, int index) override;
    void OnReciveButtonClick();

    // The gift's parts: first part, picture, shown name and amount; false without a gift.
    struct Gift {
        std::string kind;    // "GC", "GJ", "ITEM" or what the text said
        std::string itemId;  // the catalog id of an item gift
        std::string picture, name, amount;
    };
    static bool ReadGift(const std::string& text, Gift& gift);

private:
    void ReciveCurrencyComplete(const std::string& itemClass, const std::string& itemAmount);
    void ReciveItemComplete(const std::vector<Services::ItemInstance>& items,
                            const std::string& amount);
};
