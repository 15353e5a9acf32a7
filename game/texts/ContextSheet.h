#pragma once
#include "game/texts/ContextSheetTypes.h"

// The game's four text tables. Their rows are generated at build time from
// content/texts/*.tsv and are constant for the whole run.
class ContextSheet {
public:
    static const ContextSheetTypes::SheetPopup popup;              // message boxes, tips, goals
    static const ContextSheetTypes::SheetUI uI;                    // screen and button captions
    static const ContextSheetTypes::SheetAchievement achievement;  // titles and descriptions
    static const ContextSheetTypes::SheetItem item;                // item and grade names
};
