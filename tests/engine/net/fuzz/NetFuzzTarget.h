#pragma once
#include <cstddef>
#include <cstdint>

namespace NetTest {

// One fuzz case. The first byte picks what takes the rest:
//   bit 0 clear: the host's server, as a packet from a connected client;
//   bit 0 set:   a connected client, as a packet from the server;
//   bit 1 set:   the rest is read as a script of primitive reads instead;
//   bit 2 set:   both devices step a few frames afterwards.
// Any input must be handled without a crash, a leak or undefined behaviour.
void NetFuzzOne(const uint8_t* data, size_t size);

}  // namespace NetTest
