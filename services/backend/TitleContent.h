#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/BackendRecords.h"

namespace Services {

// One weighted draw: each entry names a catalog item or another drop table.
struct DropTable {
    std::string tableId;
    std::vector<std::pair<std::string, int>> entries;  // result id, weight
};

// What the back-end holds for the whole title: title data, the catalogs by
// version, the drop tables and the currencies with their starting balances.
// Read once from the seed folder (content/backend); never changed by requests.
// Server data ("serverdata.json", optional) holds the rules the cloud
// functions apply (durations, prices, reward tables); it is never sent to a
// device.
class TitleContent {
public:
    // Reads "titledata.json" and every "catalog*.json" of the folder. False
    // with a reason when a file is missing or does not read.
    bool Load(const std::string& folder, std::string* error);

    // Direct fill, for tests and tools.
    void SetTitleData(const std::string& key, const std::string& value) { titleData_[key] = value; }
    void AddCatalogItem(const CatalogItem& item);
    void AddDropTable(const DropTable& table) { dropTables_[table.tableId] = table; }
    void SetInitialBalance(const std::string& code, int amount) { initialBalances_[code] = amount; }

    const std::map<std::string, std::string>& TitleData() const { return titleData_; }
    // Values are compact JSON text, as in title data.
    const std::map<std::string, std::string>& ServerData() const { return serverData_; }
    const std::vector<CatalogItem>* Catalog(const std::string& version) const;
    const CatalogItem* FindItem(const std::string& version, const std::string& itemId) const;
    // First item of the version whose custom data has the key with the value.
    const CatalogItem* FindItemByCustomData(const std::string& version, const std::string& key,
                                            const std::string& value) const;
    // Every such item, in catalog order.
    std::vector<const CatalogItem*> FindItemsByCustomData(const std::string& version,
                                                          const std::string& key,
                                                          const std::string& value) const;
    // The item's custom-data text under the key; empty when it has none.
    static std::string CustomText(const CatalogItem& item, const std::string& key);
    const DropTable* FindDropTable(const std::string& tableId) const;
    const std::map<std::string, int>& InitialBalances() const { return initialBalances_; }
    // The version that requests without one use: the first one loaded.
    const std::string& DefaultCatalogVersion() const { return defaultVersion_; }

private:
    bool LoadTitleData(const std::string& path, std::map<std::string, std::string>& into,
                       std::string* error);
    bool LoadCatalog(const std::string& path, std::string* error);

    std::map<std::string, std::string> titleData_;
    std::map<std::string, std::string> serverData_;
    std::map<std::string, std::vector<CatalogItem>> catalogs_;
    std::map<std::string, std::map<std::string, size_t>> catalogIndex_;
    std::map<std::string, DropTable> dropTables_;
    std::map<std::string, int> initialBalances_;
    std::string defaultVersion_;
};

}  // namespace Services
