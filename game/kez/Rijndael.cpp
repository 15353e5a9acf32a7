/*
 * Encrypts and decrypts single blocks and CBC chains under a 256-bit key. The substitution and
 * multiplication tables are computed at compile time from the field arithmetic and shared by all
 * instances. The constructor expands the key and works out the row shift for the chosen block
 * width; the block methods then read that state without changing it, and the CBC methods call them
 * once per block.
 */
#include "game/kez/Rijndael.h"

#include <algorithm>
#include <cstring>

namespace Kez {

namespace {

// Doubles b in GF(2^8): a top bit that is shifted out is folded back in as 0x1b. So 0x57 gives
// 0xae, and 0xae gives 0x15c ^ 0x1b, cut to 0x47.
constexpr uint8_t XTime(uint8_t b) {
    return static_cast<uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1b : 0));
}

// Shift-and-add without carries: a doubles for each bit of b and is XORed in where the bit is set.
// Mul(3, 3) is 3 ^ 6 = 5, not 9.
constexpr uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

// The S-box from its definition: the inverse in GF(2^8) followed by the affine map.
struct Tables {
    std::array<uint8_t, 256> sbox{};
    std::array<uint8_t, 256> inv{};
    // Products used by the inverse column mix, looked up rather than computed.
    std::array<uint8_t, 256> m9{}, m11{}, m13{}, m14{};
    constexpr Tables() {
        for (int x = 0; x < 256; ++x) {
            // x^254 is the inverse (and 0 for 0); squaring keeps the constant
            // evaluation within every compiler's step limit.
            uint8_t inverse = 1;
            uint8_t power = static_cast<uint8_t>(x);
            // 254 is 11111110 in binary, so the first pass only squares and the other seven
            // multiply in x^2, x^4 and so on to x^128, whose exponents add up to 254.
            for (int e = 254; e; e >>= 1) {
                if (e & 1) inverse = Mul(inverse, power);
                power = Mul(power, power);
            }
            uint8_t s = inverse;
            uint8_t r = inverse;
            // XORs the inverse with its own left rotations by 1 to 4 bits. For x = 1 that is 1 ^ 2
            // ^ 4 ^ 8 ^ 16 = 0x1f, and 0x63 turns it into 0x7c, so sbox[1] is 0x7c and inv[0x7c]
            // is 1.
            for (int i = 0; i < 4; ++i) {
                r = static_cast<uint8_t>((r << 1) | (r >> 7));
                s ^= r;
            }
            s ^= 0x63;
            sbox[x] = s;
            inv[s] = static_cast<uint8_t>(x);
            m9[x] = Mul(static_cast<uint8_t>(x), 9);
            m11[x] = Mul(static_cast<uint8_t>(x), 11);
            m13[x] = Mul(static_cast<uint8_t>(x), 13);
            m14[x] = Mul(static_cast<uint8_t>(x), 14);
        }
    }
};

const Tables& T() {
    static constexpr Tables tables;
    return tables;
}

// Row shift offsets for rows 1..3 by block width: the definition gives 1,2,3 up to
// six columns and 1,3,4 for eight.
void ShiftOffsets(size_t nb, size_t (&c)[4]) {
    c[0] = 0;
    c[1] = 1;
    c[2] = nb == 8 ? 3 : 2;
    c[3] = nb == 8 ? 4 : 3;
}

}  // namespace

Rijndael::Rijndael(std::span<const uint8_t> key, size_t blockSize) {
    if (key.size() != KeySize || (blockSize != 16 && blockSize != 32)) return;
    valid_ = true;
    nb_ = blockSize / 4;
    constexpr size_t nk = KeySize / 4;
    // nk is 8 and nb_ is 4 or 8, so both widths get 14 rounds. The 32-byte block then needs 8 * 15
    // = 120 words, which fills roundKeys_ exactly; the 16-byte block uses 60.
    rounds_ = static_cast<int>(std::max(nb_, nk)) + 6;
    const size_t words = nb_ * static_cast<size_t>(rounds_ + 1);
    size_t off[4];
    ShiftOffsets(nb_, off);
    // With eight columns, byte 31 (column 7, row 3) comes from column (7 + 4) % 8 = 3, which is
    // byte 15.
    for (size_t c = 0; c < nb_; ++c)
        for (size_t r = 0; r < 4; ++r)
            shift_[c * 4 + r] = static_cast<uint8_t>(((c + off[r]) % nb_) * 4 + r);
    const auto& sbox = T().sbox;

    uint8_t* w = roundKeys_.data();
    std::memcpy(w, key.data(), KeySize);
    uint8_t rcon = 0x01;
    for (size_t i = nk; i < words; ++i) {
        uint8_t t[4];
        std::memcpy(t, w + (i - 1) * 4, 4);
        if (i % nk == 0) {
            // Kept because t[0] is overwritten before the rotation needs it for t[3].
            const uint8_t first = t[0];
            t[0] = static_cast<uint8_t>(sbox[t[1]] ^ rcon);
            t[1] = sbox[t[2]];
            t[2] = sbox[t[3]];
            t[3] = sbox[first];
            // The 32-byte block takes 14 of these steps, so the constant runs past 0x80 and
            // continues with 0x1b.
            rcon = XTime(rcon);
        } else if (i % nk == 4) {
            for (auto& b : t) b = sbox[b];
        }
        for (int j = 0; j < 4; ++j) w[i * 4 + j] = static_cast<uint8_t>(w[(i - nk) * 4 + j] ^ t[j]);
    }
}

Rijndael::~Rijndael() {
    // Round keys are key material; clear them before the memory is reused.
    volatile uint8_t* p = roundKeys_.data();
    // Writing through a volatile pointer keeps the compiler from dropping these stores as dead.
    for (size_t i = 0; i < roundKeys_.size(); ++i) p[i] = 0;
}

void Rijndael::EncryptBlock(const uint8_t* in, uint8_t* out) const {
    if (!valid_) return;
    const auto& sbox = T().sbox;
    const size_t bytes = nb_ * 4;
    uint8_t s[MaxBlockSize];
    uint8_t t[MaxBlockSize];
    const uint8_t* rk = roundKeys_.data();
    for (size_t i = 0; i < bytes; ++i) s[i] = in[i] ^ rk[i];
    for (int round = 1; round <= rounds_; ++round) {
        // SubBytes and ShiftRows together: byte (r, c) comes from (r, c + shift of row r).
        for (size_t i = 0; i < bytes; ++i) t[i] = sbox[s[shift_[i]]];
        if (round != rounds_) {
            for (size_t c = 0; c < nb_; ++c) {
                uint8_t* col = t + c * 4;
                const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
                // a0 ^ all leaves a1 ^ a2 ^ a3, and XTime(a0 ^ a1) adds 2*a0 ^ 2*a1, giving 2*a0 ^
                // 3*a1 ^ a2 ^ a3 with one doubling per byte. The column 1, 0, 0, 0 becomes 2, 1,
                // 1, 3.
                const uint8_t all = a0 ^ a1 ^ a2 ^ a3;
                col[0] = static_cast<uint8_t>(a0 ^ all ^ XTime(a0 ^ a1));
                col[1] = static_cast<uint8_t>(a1 ^ all ^ XTime(a1 ^ a2));
                col[2] = static_cast<uint8_t>(a2 ^ all ^ XTime(a2 ^ a3));
                col[3] = static_cast<uint8_t>(a3 ^ all ^ XTime(a3 ^ a0));
            }
        }
        rk += bytes;
        for (size_t i = 0; i < bytes; ++i) s[i] = t[i] ^ rk[i];
    }
    std::memcpy(out, s, bytes);
}

void Rijndael::DecryptBlock(const uint8_t* in, uint8_t* out) const {
    if (!valid_) return;
    const Tables& tb = T();
    const auto& inv = tb.inv;
    const size_t bytes = nb_ * 4;
    uint8_t s[MaxBlockSize];
    uint8_t t[MaxBlockSize];
    // Starts at the last round key, 448 bytes in for the 32-byte block, and walks back to the
    // first.
    const uint8_t* rk = roundKeys_.data() + bytes * static_cast<size_t>(rounds_);
    for (size_t i = 0; i < bytes; ++i) s[i] = in[i] ^ rk[i];
    for (int round = rounds_ - 1; round >= 0; --round) {
        // Inverse ShiftRows and SubBytes.
        for (size_t i = 0; i < bytes; ++i) t[shift_[i]] = inv[s[i]];
        rk -= bytes;
        // The key comes off before the columns are unmixed, because encryption mixes first and
        // adds the key afterwards.
        for (size_t i = 0; i < bytes; ++i) t[i] ^= rk[i];
        if (round != 0) {
            for (size_t c = 0; c < nb_; ++c) {
                uint8_t* col = t + c * 4;
                const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
                col[0] = tb.m14[a0] ^ tb.m11[a1] ^ tb.m13[a2] ^ tb.m9[a3];
                col[1] = tb.m9[a0] ^ tb.m14[a1] ^ tb.m11[a2] ^ tb.m13[a3];
                col[2] = tb.m13[a0] ^ tb.m9[a1] ^ tb.m14[a2] ^ tb.m11[a3];
                col[3] = tb.m11[a0] ^ tb.m13[a1] ^ tb.m9[a2] ^ tb.m14[a3];
            }
        }
        std::memcpy(s, t, bytes);
    }
    std::memcpy(out, s, bytes);
}

std::vector<uint8_t> Rijndael::EncryptCbc(std::span<const uint8_t> data,
                                          std::span<const uint8_t> iv) const {
    const size_t bytes = BlockSize();
    // valid_ is tested first: an invalid object has a block size of 0, and the remainder would
    // divide by zero.
    if (!valid_ || iv.size() != bytes || data.size() % bytes != 0) return {};
    std::vector<uint8_t> out(data.size());
    uint8_t chain[MaxBlockSize];
    std::memcpy(chain, iv.data(), bytes);
    for (size_t pos = 0; pos < data.size(); pos += bytes) {
        for (size_t i = 0; i < bytes; ++i) chain[i] ^= data[pos + i];
        EncryptBlock(chain, chain);
        std::memcpy(out.data() + pos, chain, bytes);
    }
    return out;
}

std::vector<uint8_t> Rijndael::DecryptCbc(std::span<const uint8_t> data,
                                          std::span<const uint8_t> iv) const {
    const size_t bytes = BlockSize();
    if (!valid_ || iv.size() != bytes || data.size() % bytes != 0) return {};
    std::vector<uint8_t> out(data.size());
    const uint8_t* prev = iv.data();
    for (size_t pos = 0; pos < data.size(); pos += bytes) {
        DecryptBlock(data.data() + pos, out.data() + pos);
        for (size_t i = 0; i < bytes; ++i) out[pos + i] ^= prev[i];
        // The next block needs this cipher block, which is still intact because the plain text
        // goes to a separate vector.
        prev = data.data() + pos;
    }
    return out;
}

}  // namespace Kez
