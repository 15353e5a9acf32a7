#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Services {

enum class HttpError {
    None,      // an answer came; look at status
    Timeout,   // the request's time-out ran out
    Resolve,   // the host name was not found
    Connect,   // no connection (refused, unreachable)
    Dropped,   // the connection broke after the request went out, before the answer
    Tls,       // TLS hand-shake or certificate check failed
    TooLarge,  // the answer went over the request's size cap
    Other,     // anything else (bad URL, bad header, cancelled, ...)
};

const char* HttpErrorName(HttpError error);

struct HttpResponse {
    int status = 0;  // 0 when no answer came
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    HttpError error = HttpError::None;
    std::string errorText;

    // An answer came with a 2xx status.
    bool Ok() const { return error == HttpError::None && status >= 200 && status < 300; }
    // First header of that name, compared without case; empty when absent.
    std::string Header(const std::string& name) const;
};

}  // namespace Services
