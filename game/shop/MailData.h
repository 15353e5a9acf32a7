#pragma once
#include <functional>
#include <string>

#include "game/account/MailInfoGroup.h"

// Copies of one mail as a mailbox row holds them.
struct RowMailDataGroup {
    EMailType type = EMailType::None;
    std::string mailId;
    std::string sender;
    std::string message;
    bool confirm = false;
    std::string itemId;  // the gift text ("GC-500", "ITEM-{name}-{amount}"), not a catalog id
};

// Base of the mailbox rows.
struct MailData {
    virtual ~MailData() = default;
    std::function<void()> selectedChanged;
};

struct RowMailData : MailData {
    RowMailDataGroup group;
};
