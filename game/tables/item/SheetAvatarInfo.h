#pragma once
#include <string>
#include <vector>

#include "game/tables/SheetTable.h"
#include "game/tables/item/AvatarInfo.h"

namespace ItemSheetTypes {

// The avatarInfo worksheet as a generated table; its compiled rows come from
// content/tables/avatarInfo.tsv.
class SheetAvatarInfo : public SheetTable<AvatarInfo> {
public:
    SheetAvatarInfo();

    const char* TableName() const override { return "avatarInfo"; }
    const char* CacheFile() const override { return "/avatarInfo.bytes"; }
    int Position() const override { return 2; }

    // Generated from the data file.
    static std::vector<AvatarInfo> CompiledRows();
    static int CompiledRowCount();
    static const std::vector<std::string>& DataLabels();

protected:
    std::vector<AvatarInfo> BuildRows() const override { return CompiledRows(); }
    void StartLoader(Engine::GameObject& object, Engine::Routine routine) override;
};

}  // namespace ItemSheetTypes
