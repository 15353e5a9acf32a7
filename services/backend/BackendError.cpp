/*
 * Turns an error code into the name, HTTP status and report text that go with it. Both lookups are
 * plain switches without state, so they can be called from any thread. BackendError::Make runs
 * them once and stores the results, and ErrorReport later prints what was stored without looking
 * anything up again.
 */
#include "services/backend/BackendError.h"

namespace Services {

// Returns string literals, so the pointer stays valid for the whole run and must not be freed. The
// switch has no default on purpose of use: a compiler that warns about unhandled enumerators can
// then point at a code added without a name.
const char* BackendErrorName(BackendErrorCode code) {
    switch (code) {
        case BackendErrorCode::Success:
            return "Success";
        case BackendErrorCode::Unknown:
            return "Unknown";
        case BackendErrorCode::ConnectionError:
            return "ConnectionError";
        case BackendErrorCode::BadReply:
            return "BadReply";
        case BackendErrorCode::InvalidParams:
            return "InvalidParams";
        case BackendErrorCode::AccountNotFound:
            return "AccountNotFound";
        case BackendErrorCode::AccountBanned:
            return "AccountBanned";
        case BackendErrorCode::AccountAlreadyLinked:
            return "AccountAlreadyLinked";
        case BackendErrorCode::LinkedAccountAlreadyClaimed:
            return "LinkedAccountAlreadyClaimed";
        case BackendErrorCode::ServiceUnavailable:
            return "ServiceUnavailable";
        case BackendErrorCode::AccountDeleted:
            return "AccountDeleted";
        case BackendErrorCode::NotAuthenticated:
            return "NotAuthenticated";
        case BackendErrorCode::InsufficientFunds:
            return "InsufficientFunds";
        case BackendErrorCode::ItemNotFound:
            return "ItemNotFound";
        case BackendErrorCode::FunctionNotFound:
            return "FunctionNotFound";
        case BackendErrorCode::UnknownOperation:
            return "UnknownOperation";
        case BackendErrorCode::ItemNotOwned:
            return "ItemNotOwned";
        case BackendErrorCode::NoRemainingUses:
            return "NoRemainingUses";
        case BackendErrorCode::PriceMismatch:
            return "PriceMismatch";
        case BackendErrorCode::ReceiptInvalid:
            return "ReceiptInvalid";
        case BackendErrorCode::ReceiptAlreadyUsed:
            return "ReceiptAlreadyUsed";
        case BackendErrorCode::PurchaseLimitReached:
            return "PurchaseLimitReached";
        case BackendErrorCode::RequestTooLarge:
            return "RequestTooLarge";
        case BackendErrorCode::InternalError:
            return "InternalError";
        case BackendErrorCode::DataStoreDamaged:
            return "DataStoreDamaged";
    }
    // Reached by a number cast to the enum that matches no enumerator, such as 9999; without this
    // line the function would end without a value.
    return "Unknown";
}

int BackendErrorHttpStatus(BackendErrorCode code) {
    switch (code) {
        case BackendErrorCode::Success:
            return 200;
        // No reply means no status, so 0 stands outside the range of real HTTP statuses.
        case BackendErrorCode::ConnectionError:
            return 0;
        case BackendErrorCode::NotAuthenticated:
            return 401;
        case BackendErrorCode::AccountBanned:
            return 403;
        case BackendErrorCode::AccountNotFound:
        case BackendErrorCode::AccountDeleted:
        case BackendErrorCode::ItemNotFound:
        case BackendErrorCode::FunctionNotFound:
        case BackendErrorCode::UnknownOperation:
            return 404;
        case BackendErrorCode::AccountAlreadyLinked:
        case BackendErrorCode::LinkedAccountAlreadyClaimed:
        case BackendErrorCode::ReceiptAlreadyUsed:
        case BackendErrorCode::PurchaseLimitReached:
            return 409;
        case BackendErrorCode::RequestTooLarge:
            return 413;
        case BackendErrorCode::ServiceUnavailable:
        case BackendErrorCode::DataStoreDamaged:
            return 503;
        case BackendErrorCode::InternalError:
        case BackendErrorCode::Unknown:
        case BackendErrorCode::BadReply:
            return 500;
        // Takes the refusals that have no closer status, for example InsufficientFunds,
        // PriceMismatch and ItemNotOwned. A newly added code also lands here without a compiler
        // warning, so give it a case above if 400 does not fit.
        default:
            return 400;
    }
}

// Name and status are derived from the code, so they agree with it: AccountNotFound gives 1001,
// "AccountNotFound" and 404. The fields are public and not kept in step afterwards; to change the
// code, make a new error. A default-constructed error differs from Make(Unknown): its name is
// empty and its status 0, not 500.
BackendError BackendError::Make(BackendErrorCode code, std::string_view message) {
    BackendError e;
    e.code = code;
    e.name = BackendErrorName(code);
    // Copied, because the view may point at text that is gone by the time the error is read.
    e.message = std::string(message);
    e.httpStatus = BackendErrorHttpStatus(code);
    return e;
}

std::string BackendError::ErrorReport() const {
    // The cast is needed since a scoped enum does not convert to a number by itself. AccountBanned
    // with the message "banned" reads "AccountBanned (1002, HTTP 403): banned".
    return name + " (" + std::to_string(static_cast<int>(code)) + ", HTTP " +
           std::to_string(httpStatus) + "): " + message;
}

}  // namespace Services
