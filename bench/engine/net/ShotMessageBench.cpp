#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/net/ArgCodec.h"
#include "engine/net/MessageEnvelope.h"
#include "engine/net/MessageId.h"

// Cost of framing a shot message (the golfer's shot record, 29 bytes of
// arguments) against a plain copy of the same bytes.

using namespace Engine;
using namespace Engine::Net;

namespace {

struct ShotRecord {
    int32_t flightType = 4;
    bool isPerfect = true;
    Vector3 velocity{3.5f, 41.25f, 120.f};
    float forceX = 0.0035f, forceY = -1.5f, forceZ = 0.25f;

    void Serialize(NetworkWriter& w) const {
        w.WriteInt32(flightType);
        w.WriteBool(isPerfect);
        w.WriteVector3(velocity);
        w.WriteFloat(forceX);
        w.WriteFloat(forceY);
        w.WriteFloat(forceZ);
    }
    void Deserialize(NetworkReader& r) {
        flightType = r.ReadInt32();
        isPerfect = r.ReadBool();
        velocity = r.ReadVector3();
        forceX = r.ReadFloat();
        forceY = r.ReadFloat();
        forceZ = r.ReadFloat();
    }
};

constexpr uint32_t kShotId = MessageId::Command("Golfer", "CmdDoShootingBall");

void EncodeShot(NetworkWriter& w, const ShotRecord& shot) {
    size_t start = MessageEnvelope::Begin(w, MessageType::Command);
    w.WritePackedUInt32(kShotId);
    w.WritePackedUInt32(12);
    ArgList<ShotRecord>::Write(w, shot);
    MessageEnvelope::Finish(w, start);
}

// Nanoseconds per copy of `bytes` bytes, timed over many copies.
double MemcpyNanoseconds(size_t bytes) {
    std::vector<uint8_t> src(bytes, 7), dst(bytes);
    constexpr int kRounds = 2000000;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        benchmark::DoNotOptimize(src.data());
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / kRounds;
}

void BM_ShotEncodeDecode(benchmark::State& state) {
    ShotRecord shot;
    NetworkWriter w;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        w.Reset();
        EncodeShot(w, shot);
        NetworkReader packet(w.Data().data(), w.Size());
        uint16_t type;
        std::span<const uint8_t> payload;
        MessageEnvelope::Read(packet, type, payload);
        MessageEnvelope::Call call;
        MessageEnvelope::ReadCall(payload, call);
        NetworkReader args(call.args);
        auto [back] = ArgList<ShotRecord>::Read(args);
        bool ok = args.ExpectEnd();
        benchmark::DoNotOptimize(back);
        benchmark::DoNotOptimize(ok);
    }
    auto t1 = std::chrono::steady_clock::now();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(w.Size()));
    // How many memcpy's of the same bytes one encode+decode costs.
    double perMessage = std::chrono::duration<double, std::nano>(t1 - t0).count() /
                        static_cast<double>(state.iterations());
    state.counters["x_memcpy"] = perMessage / MemcpyNanoseconds(w.Size());
}
BENCHMARK(BM_ShotEncodeDecode);

void BM_ShotMemcpy(benchmark::State& state) {
    NetworkWriter w;
    EncodeShot(w, ShotRecord{});
    std::vector<uint8_t> src = w.Data();
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(src.data());
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(src.size()));
}
BENCHMARK(BM_ShotMemcpy);

}  // namespace
