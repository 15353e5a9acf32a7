/*
 * Times the Rijndael cipher on single blocks and the password-based KezCrypt envelope on texts
 * from 64 bytes to 64 KiB, in both directions. The block runs build their cipher before the loop,
 * so key setup stays out of the figures, while the envelope runs hand over the password on every
 * call and so pay the full cost each time.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/kez/KezCrypt.h"
#include "game/kez/Rijndael.h"

namespace {

void BM_RijndaelBlock(benchmark::State& state) {
    const std::vector<uint8_t> key(32, 7);
    const Kez::Rijndael cipher(key, static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> block(static_cast<size_t>(state.range(0)), 1);
    for (auto _ : state) {
        // Works in place, so each round encrypts the previous round's output.
        cipher.EncryptBlock(block.data(), block.data());
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RijndaelBlock)->Arg(16)->Arg(32);

void BM_RijndaelDecryptBlock(benchmark::State& state) {
    const std::vector<uint8_t> key(32, 7);
    const Kez::Rijndael cipher(key, 32);
    std::vector<uint8_t> block(32, 1);
    for (auto _ : state) {
        cipher.DecryptBlock(block.data(), block.data());
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * 32);
}
BENCHMARK(BM_RijndaelDecryptBlock);

// A whole envelope: key derivation, random vector, CBC, tag and Base64.
void BM_EnvelopeEncrypt(benchmark::State& state) {
    const std::string text(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(Kez::KezCrypt::AESEncrypt256(text, "password", 32));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnvelopeEncrypt)->Arg(64)->Arg(1024)->Arg(64 * 1024);

void BM_EnvelopeDecrypt(benchmark::State& state) {
    const std::string text(static_cast<size_t>(state.range(0)), 'x');
    // Built once, untimed, so that the loop measures decryption alone.
    const std::string envelope = *Kez::KezCrypt::AESEncrypt256(text, "password", 32);
    for (auto _ : state)
        benchmark::DoNotOptimize(Kez::KezCrypt::AESDecrypt256(envelope, "password", 32));
    // Counts the plain text's size, not the envelope's, which keeps the rate comparable with
    // BM_EnvelopeEncrypt.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnvelopeDecrypt)->Arg(64)->Arg(1024)->Arg(64 * 1024);

}  // namespace
