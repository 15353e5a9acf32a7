/*
 * Fills the title's tables from the JSON files of one folder and answers lookups in them. Load
 * reads the title data, the optional server data and then the catalogs, and gives up at the first
 * file that fails. Catalog items pass through AddCatalogItem, which keeps a list in file order
 * and, beside it, an index from item id to place in that list; the two must change together.
 * Lookups with an empty version use the default one, and answer null or an empty list when nothing
 * fits. Item pointers lead into the stored lists, so adding items can invalidate them.
 */
#include "services/backend/TitleContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "services/backend/RecordCodec.h"

namespace Services {

using nlohmann::json;

namespace {

bool ReadJsonFile(const std::string& path, json& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    out = ParseJson(ss.str());
    // A failed parse shows as a discarded value; it becomes an error here, so callers go on only
    // with usable JSON.
    if (out.is_discarded()) {
        if (error) *error = path + " is not valid JSON or nests too deep";
        return false;
    }
    return true;
}

}  // namespace

bool TitleContent::Load(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (error) *error = "title content folder '" + folder + "' does not exist";
        return false;
    }
    if (!LoadTitleData((fs::path(folder) / "titledata.json").string(), titleData_, error))
        return false;
    const fs::path server = fs::path(folder) / "serverdata.json";
    // The server data may be absent, but a file that exists and does not read fails the whole
    // load.
    if (fs::exists(server, ec) && !LoadTitleData(server.string(), serverData_, error)) return false;
    std::vector<std::string> catalogs;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("catalog", 0) == 0 && entry.path().extension() == ".json")
            catalogs.push_back(entry.path().string());
    }
    // A folder lists its files in no fixed order. Sorting makes the outcome repeatable, since the
    // first catalog loaded sets the default version and a later drop table replaces an earlier one
    // of the same id.
    std::sort(catalogs.begin(), catalogs.end());
    // A folder that could not be opened for listing ends up here too, because the error code keeps
    // the iterator's construction from throwing.
    if (catalogs.empty()) {
        if (error) *error = "no catalog*.json in '" + folder + "'";
        return false;
    }
    for (const auto& path : catalogs)
        if (!LoadCatalog(path, error)) return false;
    return true;
}

bool TitleContent::LoadTitleData(const std::string& path, std::map<std::string, std::string>& into,
                                 std::string* error) {
    json j;
    if (!ReadJsonFile(path, j, error)) return false;
    if (!j.is_object()) {
        if (error) *error = path + " must hold one object of keys";
        return false;
    }
    // Values are text; structured ones are written readably in the seed file
    // and kept as their compact JSON text.
    for (auto& [key, value] : j.items())
        into[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return true;
}

bool TitleContent::LoadCatalog(const std::string& path, std::string* error) {
    json j;
    if (!ReadJsonFile(path, j, error)) return false;
    // Missing keys and wrong types throw from at() and get(); the handler below turns them into
    // one error text with the path. Entries stored before the throw stay in the tables.
    try {
        const std::string version = j.at("CatalogVersion").get<std::string>();
        for (const auto& item : j.at("Items")) {
            CatalogItem ci = item.get<CatalogItem>();
            // The file's version replaces any the item carries, so the item lands in this file's
            // catalog.
            ci.catalogVersion = version;
            if (ci.itemId.empty()) throw std::runtime_error("an item without ItemId");
            AddCatalogItem(ci);
        }
        if (auto it = j.find("DropTables"); it != j.end()) {
            for (const auto& t : *it) {
                DropTable table;
                table.tableId = t.at("TableId").get<std::string>();
                // A node without a weight is stored with weight 1.
                for (const auto& n : t.at("Nodes"))
                    table.entries.emplace_back(n.at("ResultItem").get<std::string>(),
                                               n.value("Weight", 1));
                AddDropTable(table);
            }
        }
        if (auto it = j.find("VirtualCurrencies"); it != j.end()) {
            // A currency code seen again takes the later amount, unlike items, where the first
            // entry stays.
            for (const auto& c : *it)
                initialBalances_[c.at("Code").get<std::string>()] = c.value("InitialDeposit", 0);
        }
    } catch (const std::exception& e) {
        if (error) *error = path + ": " + e.what();
        return false;
    }
    return true;
}

void TitleContent::AddCatalogItem(const CatalogItem& item) {
    if (defaultVersion_.empty()) defaultVersion_ = item.catalogVersion;
    auto& index = catalogIndex_[item.catalogVersion];
    auto& list = catalogs_[item.catalogVersion];
    if (index.count(item.itemId)) return;  // the first entry of an id wins
    // Taken before the push, the size is the new item's own place: the third item gets 2. Places
    // stay right because items are only appended.
    index[item.itemId] = list.size();
    list.push_back(item);
}

const std::vector<CatalogItem>* TitleContent::Catalog(const std::string& version) const {
    auto it = catalogs_.find(version.empty() ? defaultVersion_ : version);
    return it == catalogs_.end() ? nullptr : &it->second;
}

const CatalogItem* TitleContent::FindItem(const std::string& version,
                                          const std::string& itemId) const {
    const std::string& v = version.empty() ? defaultVersion_ : version;
    auto idx = catalogIndex_.find(v);
    if (idx == catalogIndex_.end()) return nullptr;
    auto it = idx->second.find(itemId);
    if (it == idx->second.end()) return nullptr;
    // AddCatalogItem creates index and list for a version together, so at() finds the list
    // whenever the index was found.
    return &catalogs_.at(v)[it->second];
}

const CatalogItem* TitleContent::FindItemByCustomData(const std::string& version,
                                                      const std::string& key,
                                                      const std::string& value) const {
    const auto items = FindItemsByCustomData(version, key, value);
    return items.empty() ? nullptr : items.front();
}

std::vector<const CatalogItem*> TitleContent::FindItemsByCustomData(
    const std::string& version, const std::string& key, const std::string& value) const {
    std::vector<const CatalogItem*> found;
    const auto* list = Catalog(version);
    if (!list) return found;
    // A search parses the custom data of each item that has some, so its cost grows with the
    // catalog.
    for (const auto& item : *list)
        if (!item.customData.empty() && CustomText(item, key) == value) found.push_back(&item);
    return found;
}

// Custom data is JSON kept as text. Text that is no object, a missing key and a value that is not
// a string all give an empty result: {"tier": 5} asked for "tier" yields nothing.
std::string TitleContent::CustomText(const CatalogItem& item, const std::string& key) {
    if (item.customData.empty()) return {};
    json cd = ParseJson(item.customData);
    if (!cd.is_object()) return {};
    auto it = cd.find(key);
    return it != cd.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const DropTable* TitleContent::FindDropTable(const std::string& tableId) const {
    auto it = dropTables_.find(tableId);
    return it == dropTables_.end() ? nullptr : &it->second;
}

}  // namespace Services
