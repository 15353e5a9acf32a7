#pragma once
#include <string>
#include <string_view>

namespace Services {

// Error codes of the back-end. The sign-in codes are the ones the game's login
// flow branches on; the others are the stand-in's own.
enum class BackendErrorCode : int {
    Success = 0,
    Unknown = 1,
    ConnectionError = 2,  // no reply at all: refused, reset or timed out
    BadReply = 3,         // a reply that does not read as the operation's record
    InvalidParams = 1000,
    AccountNotFound = 1001,
    AccountBanned = 1002,
    AccountAlreadyLinked = 1011,
    LinkedAccountAlreadyClaimed = 1012,
    ReceiptAlreadyUsed = 1022,  // the store validations' code the purchase service tests for
    ServiceUnavailable = 1123,
    AccountDeleted = 1322,
    NotAuthenticated = 1401,  // missing, unknown or expired session ticket
    InsufficientFunds = 1059,  // the number the game's purchase popups test for
    ItemNotFound = 1404,
    FunctionNotFound = 1405,
    UnknownOperation = 1406,
    ItemNotOwned = 1407,
    NoRemainingUses = 1408,
    PriceMismatch = 1409,
    ReceiptInvalid = 1410,
    PurchaseLimitReached = 1412,
    RequestTooLarge = 1413,
    InternalError = 1500,
    DataStoreDamaged = 1501,
};

// The name of a code as the game logs it ("AccountNotFound").
const char* BackendErrorName(BackendErrorCode code);
// The HTTP status the service answers a code with.
int BackendErrorHttpStatus(BackendErrorCode code);

// The error object of a failed request.
struct BackendError {
    BackendErrorCode code = BackendErrorCode::Unknown;
    std::string name;     // BackendErrorName(code)
    std::string message;  // human-readable detail
    int httpStatus = 0;   // 0 when no reply came

    static BackendError Make(BackendErrorCode code, std::string_view message);
    // The full report text: "<name> (<code>, HTTP <status>): <message>".
    std::string ErrorReport() const;
};

}  // namespace Services
