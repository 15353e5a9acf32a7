#pragma once

namespace Services {

class CloudFunctionRegistry;

// "UseCoupon": a code of the server's coupon table, taken once per player. The gift goes
// into the player's mailbox, where the device claims it at once.
void RegisterCouponFunctions(CloudFunctionRegistry& registry);

}  // namespace Services
