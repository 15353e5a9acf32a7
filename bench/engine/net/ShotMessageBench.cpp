#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <tuple>
#include <vector>

#include "engine/net/MessageEnvelope.h"
#include "engine/net/MessageId.h"

// Cost of framing a shot message (the golfer's shot record, 29 bytes of
// arguments) against a plain copy of the same bytes.

using namespace Engine;
using namespace Engine::Net;

namespace {

// Laid out as the golfer's shot record: enum, flag and six floats in one run.
struct ShotRecord : WireFields<ShotRecord> {
    enum class Flight : int32_t { None, Strait, Push, Pull, Draw, Fade, Hook, Slice };
    Flight flightType = Flight::Draw;
    bool isPerfect = true;
    Vector3 velocity{3.5f, 41.25f, 120.f};
    float forceX = 0.0035f, forceY = -1.5f, forceZ = 0.25f;

    template <class S>
    constexpr void Wire(S& s) {
        s(flightType, isPerfect, velocity, forceX, forceY, forceZ);
    }
};
static_assert(WireSize(ShotRecord{}) == 29);

constexpr uint32_t kShotId = MessageId::Command("Golfer", "CmdDoShootingBall");

// What a command send writes: header, id, network id and the record, framed in place.
void EncodeShot(NetworkWriter& w, const ShotRecord& shot) {
    MessageEnvelope::WriteCallArgs<ShotRecord>(w, MessageType::Command, kShotId, 12, shot);
}

// The anchor: a memcpy of the message's bytes between two cache-line aligned
// buffers that share no page offset trouble, so its time does not hang on
// where the heap put them.
struct CopyBuffers {
    explicit CopyBuffers(const NetworkWriter& w) : size(w.Size()) {
        std::memcpy(src, w.Data().data(), size);
    }
    void Run() {
        const uint8_t* from = src;
        uint8_t* to = dst;
        benchmark::DoNotOptimize(from);
        std::memcpy(to, from, size);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
    size_t size;
    alignas(64) uint8_t src[128];
    alignas(64) uint8_t dst[128];
};

// Takes the message apart as the receiving session does and hands the record
// on; true when it came through whole.
template <class F>
bool DecodeShot(const NetworkWriter& w, F&& use) {
    NetworkReader packet(w.Data().data(), w.Size());
    uint16_t type = 0;
    std::span<const uint8_t> payload;
    MessageEnvelope::Call call;
    if (!MessageEnvelope::Read(packet, type, payload) || !MessageEnvelope::ReadCall(payload, call))
        return false;
    NetworkReader args(call.args);
    auto [got] = ArgList<ShotRecord>::Read(args);
    if (!args.ExpectEnd()) return false;
    use(got);
    return true;
}

// Encode + decode of the shot message against a memcpy of its bytes, timed in
// alternating blocks so both see the same machine (it is shared, and absolute
// times move). The reported time is per block of 256 messages, ns_per_message
// per message; x_memcpy is how many copies
// one round trip costs, pct_of_memcpy the codec's share of memcpy's bandwidth.
void BM_ShotEncodeDecode(benchmark::State& state) {
    constexpr int kBlock = 256;
    using Clock = std::chrono::steady_clock;
    ShotRecord shot;
    NetworkWriter w;
    EncodeShot(w, shot);
    CopyBuffers copy(w);
    double codecNs = 0, copyNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            benchmark::DoNotOptimize(shot);
            w.Reset();
            EncodeShot(w, shot);
            bool ok = DecodeShot(w, [](ShotRecord& got) { benchmark::DoNotOptimize(got); });
            benchmark::DoNotOptimize(ok);
        }
        auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) copy.Run();
        auto t2 = Clock::now();
        double codec = std::chrono::duration<double, std::nano>(t1 - t0).count();
        codecNs += codec;
        copyNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(codec * 1e-9);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBlock *
                            static_cast<int64_t>(w.Size()));
    double ratio = codecNs / copyNs;
    double messages = static_cast<double>(state.iterations()) * kBlock;
    state.counters["bytes"] = static_cast<double>(w.Size());
    state.counters["ns_per_message"] = codecNs / messages;
    state.counters["memcpy_ns"] = copyNs / messages;
    state.counters["x_memcpy"] = ratio;
    state.counters["pct_of_memcpy"] = 100.0 / ratio;
}
BENCHMARK(BM_ShotEncodeDecode)->UseManualTime();
void BM_ShotMemcpy(benchmark::State& state) {
    NetworkWriter w;
    EncodeShot(w, ShotRecord{});
    CopyBuffers copy(w);
    for (auto _ : state) copy.Run();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(w.Size()));
}
BENCHMARK(BM_ShotMemcpy);

}  // namespace
