#pragma once
#include <string>

// One mail of the mailbox as the back-end lists it.
struct MailInfo {
    std::string mailId;  // the argument of "DeleteMail"
    std::string message;
    std::string sender;
    bool confirmation = false;  // confirmed mails are listed after the others
    // The gift, "-"-separated: "GC-500" or "GJ-30" for currency, "{class}-{display name}-
    // {amount}" for an item; empty for a plain message.
    std::string item;
};
