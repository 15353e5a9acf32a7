#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Kez {

// Rijndael with a 256-bit key, written from the cipher's definition because the
// in-house envelope uses the 32-byte block that AES dropped. The block width is a
// parameter: at 16 bytes this is exactly AES-256, which lets the shared code be
// checked against known AES answers.
class Rijndael {
public:
    static constexpr size_t KeySize = 32;
    static constexpr size_t MaxBlockSize = 32;

    // key: 32 bytes; blockSize: 16 or 32 (anything else is treated as invalid and
    // Valid() reports false; the block operations then do nothing).
    Rijndael(std::span<const uint8_t> key, size_t blockSize);
    ~Rijndael();
    Rijndael(const Rijndael&) = delete;
    Rijndael& operator=(const Rijndael&) = delete;

    bool Valid() const { return valid_; }
    size_t BlockSize() const { return nb_ * 4; }
    int Rounds() const { return rounds_; }

    // One block of BlockSize() bytes; in and out may be the same buffer.
    void EncryptBlock(const uint8_t* in, uint8_t* out) const;
    void DecryptBlock(const uint8_t* in, uint8_t* out) const;

    // CBC over whole blocks. data.size() must be a multiple of the block size and
    // iv exactly one block; otherwise the result is empty.
    std::vector<uint8_t> EncryptCbc(std::span<const uint8_t> data,
                                    std::span<const uint8_t> iv) const;
    std::vector<uint8_t> DecryptCbc(std::span<const uint8_t> data,
                                    std::span<const uint8_t> iv) const;

private:
    // Round keys as bytes, laid out like the state: column by column.
    static constexpr size_t MaxRoundKeyBytes = MaxBlockSize * 15;

    bool valid_ = false;
    size_t nb_ = 0;  // columns of the state
    int rounds_ = 0;
    std::array<uint8_t, MaxRoundKeyBytes> roundKeys_{};
    // ShiftRows as a byte permutation: state byte i comes from byte shift_[i].
    std::array<uint8_t, MaxBlockSize> shift_{};
};

}  // namespace Kez
