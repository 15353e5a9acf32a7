#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Services {

// The hashes, signatures and random bytes the game and the back-end share.
// Stateless; safe from any thread.
class Crypto {
public:
    using Digest = std::array<uint8_t, 32>;

    static Digest Sha256(std::span<const uint8_t> data);
    static Digest Sha256(std::string_view text);
    static Digest HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> data);
    static Digest HmacSha256(std::string_view key, std::string_view text);

    // Lower-case hex of the bytes.
    static std::string Hex(std::span<const uint8_t> bytes);
    static std::string Sha256Hex(std::string_view text) { return Hex(Sha256(text)); }
    static std::string HmacSha256Hex(std::string_view key, std::string_view text) {
        return Hex(HmacSha256(key, text));
    }

    // Fills out from the system's secure random source; false when it fails.
    static bool RandomBytes(std::span<uint8_t> out);
    // Compares without an early exit, so a forged tag learns nothing from timing.
    static bool SameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b);
    static bool SameText(std::string_view a, std::string_view b);
    // Overwrites secrets in a way the optimiser keeps.
    static void Wipe(std::span<uint8_t> bytes);
};

}  // namespace Services
