#pragma once
#include <string>
#include <vector>

#include "game/tables/SheetResult.h"

class SheetTableBase;

// The operations a table group runs on all of its tables, with one callback
// after the last table: the group's name and the lowest result code.
class SheetGroup {
public:
    // The callback to hand each of `tables` tables.
    static SheetCallback Completion(std::string name, int tables, SheetCallback onCallLoaded);

    static void Reload(const std::vector<SheetTableBase*>& tables, const std::string& name,
                       float timeout, SheetCallback onCallLoaded);
    static void FileLoad(const std::vector<SheetTableBase*>& tables, const std::string& name,
                         const std::string& path, SheetCallback onCallLoaded);
    static void FileSave(const std::vector<SheetTableBase*>& tables, const std::string& name,
                         const std::string& path, SheetCallback onCallLoaded);
    // Every table takes the document id; table k takes worksheet id k. Tables
    // past the end of a short list keep their worksheet id (with a warning).
    static void SetSpreadsheetId(const std::vector<SheetTableBase*>& tables, const std::string& id,
                                 const std::vector<std::string>& gId);
};
