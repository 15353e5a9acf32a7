// libFuzzer entry: clang++ -fsanitize=fuzzer builds this into engine_net_fuzz.
#include <cstddef>
#include <cstdint>

#include "tests/engine/net/fuzz/NetFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NetTest::NetFuzzOne(data, size);
    return 0;
}
