#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Services {

// One HTTP exchange as the caller wants it. TLS peer and host checks are always
// on; there is no switch to turn them off.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Whole exchange, connect included. Non-positive means the 30 s default.
    float timeoutSeconds = 10.0f;
    // Body bytes accepted before the transfer is cut off as too large.
    size_t maxResponseBytes = 8u * 1024u * 1024u;
    // When set, the PEM file of the certificate authorities trusted for this
    // request in place of the system store (tests use their own CA).
    std::string caFile;
};

}  // namespace Services
