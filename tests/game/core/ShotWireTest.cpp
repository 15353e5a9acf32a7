/*
 * Pins the bytes and ids that two devices exchange around a shot, and checks that a shot replayed
 * from its record ends where the original did. Message ids, the shot record and the swing state
 * are checked against literal values, so a change made to both ends at once still fails. The
 * two-device test joins the pieces: one world shoots, its record passes through a writer and a
 * reader, and a second world flies it, with a World::Scope around the calls made for each device.
 * The last test leaves the wire and steps the drawing of saved ball paths through time.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/render/LineRenderer.h"
#include "game/core/DrawBallPath.h"
#include "game/core/InputControl.h"
#include "tests/game/core/ShotTestWorld.h"

using namespace ShotTest;
using Engine::Vector3;

namespace {

TEST(ShotWire, SwingInputMessagesCarryTheirListedIds) {
    struct Case {
        const char* name;
        uint32_t id;
        Engine::Net::MessageKind kind;
    };
    using K = Engine::Net::MessageKind;
    const Case cases[] = {
        {"CmdShowController", 0xe3dc0dec, K::Command},
        {"RpcShowController", 0x8edbc342, K::Rpc},
        {"CmdUpdateInputPosition", 0x74c89537, K::Command},
        {"RpcUpdateInputPosition", 0x4112c5a1, K::Rpc},
        {"CmdCameraRotate", 0xe00de913, K::Command},
        {"RpcCameraRotate", 0xe506fbe9, K::Rpc},
        {"CmdOnAfterShooting", 0xee3600ad, K::Command},
        {"RpcOnAfterShooting", 0xa32cf617, K::Rpc},
        {"CmdUpdateArrowAngle", 0x5a505aa6, K::Command},
        {"CmdOnSyncDataRequest", 0x6fbde1b8, K::Command},
        {"RpcOnSyncDataRequest", 0xc2cd24a2, K::Rpc},
    };
    InputControl input;
    const Engine::Net::MessageTable& table = input.Messages();
    // The count catches a message in the table that isn't listed above, and the lookups below
    // catch a listed one that is gone, so the two checks together pin the whole set.
    EXPECT_EQ(table.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* entry = table.Find(c.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, c.name);
        EXPECT_EQ(entry->className, "InputControl");
        EXPECT_EQ(entry->kind, c.kind);
    }
}

// The record has no padding: 4 bytes of flight type, 1 byte for the perfect flag, then six 4-byte
// floats from offset 5, which makes 4 + 1 + 24 = 29.
TEST(ShotWire, ShotRecordIs29BytesInDeclaredOrder) {
    ShootingInfoSnapshot s;
    s.flightType = EBallFlightType::Slice;
    s.isPerfect = true;
    s.velocityX = 1.5f;
    s.velocityY = 27.168f;
    s.velocityZ = 162.857f;
    s.forceX = -0.0175f;
    s.forceY = 0.18f;
    s.forceZ = -0.4f;
    Engine::Net::NetworkWriter w;
    s.Serialize(w);
    ASSERT_EQ(w.Size(), static_cast<size_t>(ShootingInfoSnapshot::WireSize));
    const auto& d = w.Data();
    EXPECT_EQ(d[0], 7);  // int32 little-endian
    EXPECT_EQ(d[1] | d[2] | d[3], 0);
    EXPECT_EQ(d[4], 1);
    const float expected[] = {1.5f, 27.168f, 162.857f, -0.0175f, 0.18f, -0.4f};
    for (int i = 0; i < 6; ++i) {
        float f;
        // Offset 5 isn't aligned for a float, so the bytes are copied out instead of read through
        // a cast pointer. For i = 2 the copy takes bytes 13 to 16, which hold 162.857. The
        // comparison can be exact because the bits travel unchanged.
        std::memcpy(&f, d.data() + 5 + 4 * i, 4);
        EXPECT_EQ(f, expected[i]) << i;
    }
    Engine::Net::NetworkReader r(d.data(), d.size());
    ShootingInfoSnapshot back;
    back.Deserialize(r);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(back, s);

    // A short record leaves the reader failed.
    Engine::Net::NetworkReader shortReader(d.data(), d.size() - 1);
    // One byte less leaves 28, which cuts into forceZ, the last field. What the damaged record
    // then holds is left open; callers have to ask the reader's Ok() before they use it.
    ShootingInfoSnapshot damaged;
    damaged.Deserialize(shortReader);
    EXPECT_FALSE(shortReader.Ok());
}

// The state a host writes: the arrow's Euler angles, then the last input,
// always both; a damaged update changes nothing.
struct StateProbe : InputControl {
    using InputControl::CmdUpdateArrowAngleBody;
};

TEST(ShotWire, SwingInputStateIsWrittenByHand) {
    ShotWorld device;
    auto* input = device.world.CreateGameObject("Input")->AddComponent<StateProbe>();
    // The command's body is called directly, so the angle changes on this device with no
    // connection or message needed.
    input->CmdUpdateArrowAngleBody({0, 0, 101.5f});
    Engine::Net::NetworkWriter w;
    EXPECT_TRUE(input->OnSerialize(w, false));  // dirty bit 1
    // Three floats of arrow angle and two of input position: 12 + 8 = 20 bytes. The input goes out
    // too although only the angle was set.
    ASSERT_EQ(w.Size(), 20u);
    auto* copy = device.world.CreateGameObject("Copy")->AddComponent<StateProbe>();
    Engine::Net::NetworkReader r(w.Data().data(), w.Size());
    copy->OnDeserialize(r, false);
    EXPECT_EQ(copy->SyncedArrowAngle(), (Vector3{0, 0, 101.5f}));

    Engine::Net::NetworkWriter clean;
    // With the dirty bits cleared, passing false finds nothing to send, while passing true still
    // writes the state.
    input->ClearAllDirtyBits();
    EXPECT_FALSE(input->OnSerialize(clean, false));
    EXPECT_TRUE(input->OnSerialize(clean, true));

    Engine::Net::NetworkWriter other;
    // These 12 bytes are a complete angle, but the 8 of the input position are absent. The angle
    // differs from the one the copy holds, so applying the readable half would show in the check
    // below.
    other.WriteVector3({1, 2, 3});  // no input position
    Engine::Net::NetworkReader damaged(other.Data().data(), other.Size());
    copy->OnDeserialize(damaged, false);
    EXPECT_EQ(copy->SyncedArrowAngle(), (Vector3{0, 0, 101.5f}));
}

TEST(ShotWire, BothDevicesFlyTheSameRecordToTheSameRest) {
    ShotWorld host("PracticeRange_00", {.name = "host"});
    ShotWorld client("PracticeRange_00", {.name = "client"});
    auto spawn = [](ShotWorld& d) {
        Engine::World::Scope scope(d.world);
        GolfTeeManager* tees = d.world.FindObjectOfType<GolfTeeManager>();
        return d.SpawnBall(tees->SetActive("PracticeRange")->transform().position());
    };
    GolfBall* hostBall = spawn(host);
    GolfBall* clientBall = spawn(client);
    Engine::Net::NetworkWriter w;
    {
        Engine::World::Scope scope(host.world);
        // A windy, curving, perfect drive.
        hostBall->Shooting({1, 6, -1}, {2.4f, 0, 1.15f}, 2.5f);
        ASSERT_TRUE(hostBall->LastShot().has_value());
        hostBall->LastShot()->Serialize(w);
    }
    {
        Engine::World::Scope scope(client.world);
        Engine::Net::NetworkReader r(w.Data().data(), w.Size());
        ShootingInfoSnapshot received;
        received.Deserialize(r);
        ASSERT_TRUE(r.Ok());
        // The client gets only the record, not the wind, pull or arrow angle, so the record alone
        // must be enough to reproduce the flight.
        clientBall->ShootingFromClient(received);
    }
    // Stepped in turn, as two devices run side by side.
    for (int i = 0; i < 5000 && !(hostBall->HasStopped() && clientBall->HasStopped()); ++i) {
        // The loop goes on until both balls rest, so the world whose ball stops first keeps
        // stepping. The limit of 5000 steps is 100 simulated seconds.
        host.world.Step(0.02f);
        client.world.Step(0.02f);
    }
    ASSERT_TRUE(hostBall->HasStopped() && clientBall->HasStopped());
    // Compared without a tolerance: both worlds have to go through the same floating-point steps
    // from the same start, and any rounding of the record on the way would show here.
    EXPECT_EQ(hostBall->Position(), clientBall->Position());
    EXPECT_EQ(hostBall->FieldType(), clientBall->FieldType());
    EXPECT_NE(hostBall->Position().x, 0.f);  // the wind and the curve moved it
    ASSERT_EQ(host.flow->turnEnds.size(), 1u);
    ASSERT_EQ(client.flow->turnEnds.size(), 1u);
    EXPECT_EQ(host.flow->turnEnds[0].position, client.flow->turnEnds[0].position);
}

TEST(PathReplay, DrawsFlaggedPathsPointByPointInTheirColours) {
    ShotWorld device;
    Engine::GameObject* root = device.world.CreateGameObject("Replay");
    std::vector<Engine::LineRenderer*> lines;
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* g = device.world.CreateGameObject("Line", root);
        // Lines start switched off, so finding one active later proves that Draw turned it on.
        // They must be children of the root before the replay component's first step, which
        // gathers them even while inactive.
        g->SetActive(false);
        lines.push_back(g->AddComponent<Engine::LineRenderer>());
    }
    auto* replay = root->AddComponent<DrawBallPath>();
    device.world.Step(0.02f);  // collects its lines
    ASSERT_EQ(replay->lineRenderList.size(), 3u);
    replay->SavePathInfo({{0, 0, 0}, {0, 5, 10}, {0, 8, 20}});
    replay->SavePathInfo({});  // an empty path is skipped
    replay->SavePathInfo({{1, 0, 0}, {1, 4, 9}});
    replay->SavePathInfo({{2, 0, 0}});  // beyond the flags

    bool done = false;
    replay->Draw({true, true, false}, [&] { done = true; });
    // Nine steps of 5 ms are enough for the first point to appear but too few for all three.
    device.world.RunFor(0.045f, 0.005f);  // the first path's points come one by one
    EXPECT_TRUE(lines[0]->gameObject().activeSelf());
    EXPECT_GT(lines[0]->positionCount(), 0);
    EXPECT_LT(lines[0]->positionCount(), 3);
    device.world.RunFor(0.5f, 0.01f);
    EXPECT_EQ(lines[0]->positions(), (std::vector<Vector3>{{0, 0, 0}, {0, 5, 10}, {0, 8, 20}}));
    EXPECT_EQ(lines[0]->startColor, Engine::Color::green());
    // The second line stays off although its flag is true, because the second saved path is empty.
    // The third path still lands on the third line, in red with a false flag, where the first is
    // green with a true one.
    EXPECT_FALSE(lines[1]->gameObject().activeSelf());
    EXPECT_EQ(lines[2]->positionCount(), 2);
    EXPECT_EQ(lines[2]->endColor, Engine::Color::red());
    EXPECT_FALSE(done);  // a second after the last path
    device.world.RunFor(1.f, 0.01f);
    EXPECT_TRUE(done);

    replay->Reset();
    EXPECT_TRUE(replay->PathList().empty());
    EXPECT_FALSE(lines[0]->gameObject().activeSelf());
}

}  // namespace
