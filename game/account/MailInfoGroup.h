#pragma once
#include "game/account/MailInfo.h"

// Where a mail comes from: the back-end's mailbox, or a second source the client never fills.
enum class EMailType { None = 0, PlayFab = 1, Kolbi = 2 };

struct MailInfoGroup {
    EMailType mailType = EMailType::None;
    MailInfo info;
};
