/*
 * Loads arbitrary text into one data table, either through its cache file or through the feed
 * parser. The first byte chooses the table, the route and the column count, and the remaining
 * bytes are the text. When the table accepts the rows, they are saved, loaded again and saved once
 * more, and both saves must match.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/DataFolder.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/tables/SheetFeed.h"
#include "game/tables/SheetTableBase.h"
#include "game/tables/VersionSheet.h"
#include "game/tables/item/ItemSheet.h"
#include "game/tables/shop/ShopSheet.h"

namespace GolfFuzz {

namespace {

std::vector<SheetTableBase*> AllTables() {
    std::vector<SheetTableBase*> all = ItemSheet::Tables();
    for (const auto& list : {ShopSheet::Tables(), VersionSheet::Tables()})
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

std::string CacheOf(FuzzWorld& w, SheetTableBase& t) {
    int result = 0;
    // The result is checked straight after the call, so the callback has to run before FileSave
    // returns; otherwise it stays 0 and the check fails.
    t.FileSave("save", w.world.dataFolder().Root().string(),
               [&](const std::string&, int r) { result = r; });
    Require(result == 1, "a table's cache can be written");
    return w.world.dataFolder().ReadText(t.CacheFile()).value_or("");
}

}  // namespace

void TablesOne(const uint8_t* data, size_t size) {
    if (size == 0) return;
    // Tables belong to their World: every case starts from the compiled rows.
    FuzzWorld w;
    std::vector<SheetTableBase*> tables = AllTables();
    // The remainder keeps the index in range for any byte. Bit 7 picks the route as well as
    // counting towards the index.
    SheetTableBase& table = *tables[data[0] % tables.size()];
    const bool fromCache = data[0] & 0x80;
    std::string text(AsText(data + 1, size - 1));

    bool replaced = false;
    if (fromCache) {
        w.PutFile(table.CacheFile(), text);
        int result = 0;
        table.FileLoad("load", w.world.dataFolder().Root().string(),
                       [&](const std::string&, int r) { result = r; });
        Require(result == 1 || result == -1 || result == -2, "a cache load answers a result");
        replaced = result == 1;
    } else {
        std::string error;
        replaced = table.ParseLoaded(text, &error);
        Require(replaced || !error.empty(), "a refused feed names why");
        // The column count is 1 to 40. A first byte of 45 gives 1 + 45 % 40 = 6, so each parsed
        // row must have 6 cells.
        SheetFeed::Result feed = SheetFeed::Parse(text, 1 + data[0] % 40);
        Require(feed.ok || !feed.error.empty(), "a refused feed names why");
        for (const auto& row : feed.rows)
            Require(row.size() == 1 + data[0] % 40u, "rows are whole");
    }

    // Rows that came from outside are written to the cache and read back as they were.
    if (!replaced) return;
    std::string saved = CacheOf(w, table);
    table.FileLoad("again", w.world.dataFolder().Root().string(), nullptr);
    Require(CacheOf(w, table) == saved, "a table's cache reads back as it was written");
}

}  // namespace GolfFuzz
