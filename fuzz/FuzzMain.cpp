// libFuzzer entry of one target; GOLF_FUZZ_ENTRY names its function.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GolfFuzz::GOLF_FUZZ_ENTRY(data, size);
    return 0;
}
