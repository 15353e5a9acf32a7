#pragma once
#include <cstdint>

namespace Engine::Net {

// The 16-bit type in every envelope. Commands and remote calls have the values
// the match protocol fixes; the rest belong to this layer alone.
enum class MessageType : uint16_t {
    Rpc = 2,
    Command = 5,
    Spawn = 10,        // server -> client: a spawned object with its full state
    SpawnScene = 11,   // server -> client: a scene object by scene id, with its full state
    Destroy = 12,      // server -> client: an object is gone
    StateUpdate = 13,  // server -> client: the dirty state of one object
    Ready = 20,        // client -> server: this client has its scene and takes objects
    NotReady = 21,     // server -> client: stop taking objects until ready again
    AddPlayer = 22,    // client -> server: asks for a participant object
};

}  // namespace Engine::Net
