/*
 * Runs one fuzz input against the network code, either as a series of primitive reads or as a
 * packet handed to one end of a joined host and client. The session route builds a new harness for
 * each input, so nothing carries over and a failing input can be replayed alone. A broken rule,
 * such as invalid UTF-8 getting through or a reader passing its end, calls abort, which the fuzzer
 * reports as a crash.
 */
#include "tests/engine/net/fuzz/NetFuzzTarget.h"

#include <cstdlib>
#include <memory>

#include "engine/net/InMemoryNetwork.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/Utf8.h"
#include "tests/common/NetTestObjects.h"

namespace NetTest {

namespace {

// A host with a spawned golfer and scene manager, a client joined to it, and
// the host's view of that client.
struct Harness {
    // Declared first so that it is destroyed last, after the worlds whose sessions use its
    // transports.
    InMemoryNetwork net;
    World host{{.name = "fuzz-host"}};
    World client{{.name = "fuzz-client"}};
    NetworkSession* hostSession = nullptr;
    NetworkSession* clientSession = nullptr;
    ConnectionId clientOnHost = 0;

    Harness() {
        for (World* w : {&host, &client}) {
            w->log.echoToStderr = false;
            RegisterCourseScene(*w);
            w->sceneManager().LoadScene("Course");
            w->RunFrames(1);
        }
        hostSession = AddSession(host);
        clientSession = AddSession(client);
        hostSession->StartHost(net.CreateTransport("fuzz"));
        clientSession->StartClient(net.CreateTransport("fuzz"));
        hostSession->SpawnSceneObjects();
        // The join needs some frames of traffic; the remote player is looked up only after them.
        for (int i = 0; i < 10; ++i) Step();
        if (auto* theirs = RemotePlayer(host))
            if (auto* c = theirs->connectionToClient()) {
                // Stays 0 if the join did not complete, and NetFuzzOne then skips the server
                // route.
                clientOnHost = c->connectionId();
                hostSession->SpawnWithClientAuthority(MakeGolfer(host), *c);
            }
        // Gives the golfer's spawn time to reach the client before the fuzzed packet arrives.
        for (int i = 0; i < 5; ++i) Step();
    }
    void Step() {
        host.Step(1.f / 60.f);
        client.Step(1.f / 60.f);
    }
};

// Handlers must only ever see well-formed values.
void CheckPlayers(World& w) {
    for (auto* p : Players(w))
        for (const auto& s : p->ballAbilities)
            if (!Engine::Net::Utf8::IsValid(s)) std::abort();
}

void ReadScript(const uint8_t* data, size_t size) {
    if (size == 0) return;
    // Byte 0 chooses the reads, the rest is the message.
    NetworkReader r(data + 1, size - 1);
    // Stops at the first failed read or after 64 reads.
    for (size_t i = 0; r.Ok() && i < 64; ++i) {
        // A three-bit window slides over the selector byte and starts again after eight reads.
        // With 13, binary 1101, the first reads are cases 5, 6, 3 and 1, then 0 until the window
        // wraps.
        switch ((data[0] >> (i % 8)) & 7) {
            case 0:
                r.ReadPackedUInt32();
                break;
            case 1: {
                auto s = r.ReadString();
                if (r.Ok() && !Engine::Net::Utf8::IsValid(s)) std::abort();
                break;
            }
            case 2:
                r.ReadStringArray();
                break;
            case 3:
                r.ReadFloat();
                break;
            case 4:
                r.ReadBool();
                break;
            case 5:
                r.ReadVector3();
                break;
            case 6:
                r.ReadUInt16();
                break;
            default:
                r.ReadInt32();
                break;
        }
        // Position counts from the byte after the selector, so the limit is size - 1.
        if (r.Position() > size - 1) std::abort();
    }
}

}  // namespace

void NetFuzzOne(const uint8_t* data, size_t size) {
    if (size == 0) return;
    uint8_t mode = data[0];
    // This bit wins over the others and returns before the costly harness is built.
    if (mode & 2) {
        ReadScript(data + 1, size - 1);
        return;
    }
    Harness h;
    // A one-byte input gives an empty packet, which is handed on like any other.
    std::span<const uint8_t> packet(data + 1, size - 1);
    if (mode & 1)
        h.clientSession->HandleClientPacket(packet);
    else if (h.clientOnHost != 0)
        h.hostSession->HandleServerPacket(h.clientOnHost, packet);
    // Lets whatever the packet set off travel between the worlds before the players are checked.
    if (mode & 4)
        for (int i = 0; i < 3; ++i) h.Step();
    CheckPlayers(h.host);
    CheckPlayers(h.client);
}

}  // namespace NetTest
