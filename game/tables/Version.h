#pragma once
#include <string>
#include <utility>
#include <vector>

namespace VersionSheetTypes {

// One row of the version table: a table group's document, worksheets and data version.
// A negative version makes the group need a refresh at every check.
struct Version {
    std::string id;
    std::string spreadsheetId;
    std::vector<std::string> gId;
    int version = 0;

    Version() = default;
    Version(std::string id_, std::string spreadsheetId_, std::vector<std::string> gId_,
            int version_)
        : id(std::move(id_)),
          spreadsheetId(std::move(spreadsheetId_)),
          gId(std::move(gId_)),
          version(version_) {}

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("spreadsheetId", spreadsheetId);
        v("gId", gId);
        v("version", version);
    }
    bool operator==(const Version&) const = default;
};

}  // namespace VersionSheetTypes
