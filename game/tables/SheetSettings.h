#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace Services {
class HttpClient;
}

// Settings of the generated tables, one set per World. The spreadsheet
// service is reached through `feedHost` (scheme and host, no trailing slash);
// the document ids are the defaults the tables and the version table carry.
struct SheetSettings {
    std::string feedHost = "https://spreadsheets.invalid";
    // Extra trust for a private feed host (tests); empty: the system store.
    std::string caFile;
    size_t maxFeedBytes = 8u * 1024u * 1024u;
    // How long past a refresh's own time-out to wait for an answer that never
    // comes before giving up with a time-out.
    float answerGraceSeconds = 2.0f;
    // Download time-out of the table version check.
    float versionTimeOut = 10.0f;

    std::string versionDocumentId = "1Vq8LhKd3RsWmTz0Pc_Ny5GbXeJu7AoFi2QkDw9EtHsM";
    std::string itemDocumentId = "1QmRkz8WaPfHc2LsVyTn0Ue5XgJd9BiKo4ErMt6NhZqA";
    std::string shopDocumentId = "1Kc4TzWq7NhRmXb2Lp9VdGs-Yj6FuE0oQa3MiBtHkSe8";

    // The client of the refreshes; a libcurl client is made on first use.
    std::shared_ptr<Services::HttpClient> http;
    Services::HttpClient& Http();

    // The current World's settings.
    static SheetSettings& Current();
    // The same, or the defaults when no World is current.
    static const SheetSettings& CurrentOrDefault();
};
