#pragma once
// The network layer reads and checks text with the engine's UTF-8 module.
#include "engine/core/Utf8.h"

namespace Engine::Net {
using Utf8 = Engine::Utf8;
}  // namespace Engine::Net
