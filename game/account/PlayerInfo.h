#pragma once
// The profile record is shared with the match, which shows and sends it.
#include "game/core/PlayerInfo.h"
