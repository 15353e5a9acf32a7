#pragma once
#include <string>

#include "services/backend/RewardStore.h"

namespace Services {

class CloudContext;
class CloudFunctionRegistry;

// The mailbox: "GetMail", "DeleteMail", and the gift claims "ReciveCurrency"
// and "ReciveItem", each taking one stored unclaimed mail of that gift.
void RegisterMailFunctions(CloudFunctionRegistry& registry);

// Stores a mail to the request's player; its new id.
std::string SendMail(CloudContext& ctx, MailRow mail);

}  // namespace Services
