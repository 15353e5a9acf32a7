/*
 * Turns text into a Base64 envelope under a password and back again. Encryption hashes the
 * password to a key, pads the text to whole blocks, encrypts it in CBC mode with a fresh random
 * IV, then appends the IV and an HMAC of the ciphertext. Decryption finds the parts by counting
 * back from the end and compares the HMAC before it decrypts anything. One SHA-256 key serves both
 * the cipher and the HMAC, so the two directions must derive it alike. Failures come back as an
 * empty optional.
 */
#include "game/kez/KezCrypt.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "game/kez/KezText.h"
#include "game/kez/Rijndael.h"
#include "services/crypto/Crypto.h"

namespace Kez {

namespace {

// Block length in bytes, and the IV length too. AES fixes its block at 16 bytes, so a stock AES
// routine cannot read these envelopes.
constexpr size_t BlockSize = 32;
using Services::Crypto;
using Digest = Crypto::Digest;

// Wipes the derived key when it goes out of scope.
struct KeyBytes {
    Digest bytes{};
    ~KeyBytes() { Crypto::Wipe(bytes); }
};

void getSha256Hash(std::string_view pw, KeyBytes& out) {
    out.bytes = Crypto::Sha256(pw);
}

bool setRandIV(std::span<uint8_t> arrIV) {
    return Crypto::RandomBytes(arrIV);
}

Digest GenerateNewHMAC(const KeyBytes& key, std::span<const uint8_t> challenge) {
    return Crypto::HmacSha256(key.bytes, challenge);
}

bool checkHmac(std::span<const uint8_t> hmac, const Digest& checkHmac) {
    return Crypto::SameBytes(hmac, checkHmac);
}

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(std::span<const uint8_t> in) {
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= in.size(); i += 3) {
        const uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += Alphabet[v & 63];
    }
    // One or two bytes are left. The single byte 0x4D gives the sextets 19 and 16, so "TQ=="; two
    // bytes give three characters and one '='.
    if (const size_t rest = in.size() - i; rest) {
        const uint32_t v = (in[i] << 16) | (rest == 2 ? in[i + 1] << 8 : 0);
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Gives -1 for a character outside the alphabet, '=' and line breaks included, which makes
// Base64Decode reject the whole input.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict standard Base64: whole quads, padding only at the end.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view in) {
    if (in.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(in.size() / 4 * 3);
    for (size_t i = 0; i < in.size(); i += 4) {
        const bool last = i + 4 == in.size();
        int pad = 0;
        // Padding is recognised only in the last quad. An '=' anywhere else reaches Sextet and
        // fails, as in "A=B=", where only the final character counts as padding.
        if (last && in[i + 3] == '=') pad = in[i + 2] == '=' ? 2 : 1;
        uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j) {
            int s = 0;
            // Padding places add six zero bits, so v holds 24 bits in every case and the byte
            // shifts below stay the same. "TQ==" gives v = 0x4D0000 and, with pad 2, the one byte
            // 0x4D.
            if (j < 4 - static_cast<size_t>(pad)) {
                s = Sextet(in[i + j]);
                if (s < 0) return std::nullopt;
            }
            v = (v << 6) | static_cast<uint32_t>(s);
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

}  // namespace

std::optional<std::string> KezCrypt::AESEncrypt256(std::string_view Input, std::string_view key,
                                                   int ivSize) {
    if (ivSize != static_cast<int>(BlockSize)) return std::nullopt;
    KeyBytes k;
    getSha256Hash(key, k);
    std::array<uint8_t, BlockSize> iv{};
    if (!setRandIV(iv)) return std::nullopt;

    // Zero padding up to the next whole block, none when already whole.
    std::vector<uint8_t> plain(Input.begin(), Input.end());
    // 33 bytes become (33 + 31) / 32 * 32 = 64, and 32 stay 32. Empty input stays empty, so its
    // envelope holds just the IV and the tag.
    plain.resize((plain.size() + BlockSize - 1) / BlockSize * BlockSize, 0);

    const Rijndael cipher(k.bytes, BlockSize);
    std::vector<uint8_t> envelope = cipher.EncryptCbc(plain, iv);
    Crypto::Wipe(plain);
    // Computed while the envelope holds nothing but ciphertext. AESDecrypt256 hashes that same
    // range, so moving this below the inserts would make every tag mismatch.
    const Digest tag = GenerateNewHMAC(k, envelope);
    envelope.insert(envelope.end(), iv.begin(), iv.end());
    envelope.insert(envelope.end(), tag.begin(), tag.end());
    return Base64Encode(envelope);
}

std::optional<std::string> KezCrypt::AESDecrypt256(std::string_view Input, std::string_view key,
                                                   int ivSize, Engine::Log* log) {
    if (ivSize != static_cast<int>(BlockSize)) return std::nullopt;
    const auto decoded = Base64Decode(Input);
    if (!decoded) return std::nullopt;
    const std::vector<uint8_t>& d = *decoded;
    const size_t tail = static_cast<size_t>(ivSize) + HMAC_SIZE;
    // The size test must come first, because the unsigned subtraction would wrap around on an
    // input shorter than the 64 bytes of IV and tag.
    if (d.size() < tail || (d.size() - tail) % BlockSize != 0) return std::nullopt;

    // With 96 decoded bytes c is 32: ciphertext in bytes 0 to 31, IV in 32 to 63, tag in 64 to 95.
    // The spans point into decoded and own nothing.
    const size_t c = d.size() - tail;
    const std::span<const uint8_t> cipherText(d.data(), c);
    const std::span<const uint8_t> iv(d.data() + c, static_cast<size_t>(ivSize));
    const std::span<const uint8_t> tag(d.data() + c + ivSize, HMAC_SIZE);

    KeyBytes k;
    getSha256Hash(key, k);
    // A wrong password gives another key and so another tag, which ends the call here instead of
    // returning garbled text.
    if (!checkHmac(tag, GenerateNewHMAC(k, cipherText))) {
        if (log) {
            const std::string text(reinterpret_cast<const char*>(d.data()), d.size());
            log->Warning("hmac error - indata : " + KezText::ToValidUtf8(text));
        }
        return std::nullopt;
    }
    const Rijndael cipher(k.bytes, BlockSize);
    std::vector<uint8_t> plain = cipher.DecryptCbc(cipherText, iv);
    std::string result =
        KezText::ToValidUtf8({reinterpret_cast<const char*>(plain.data()), plain.size()});
    Crypto::Wipe(plain);
    return result;
}

}  // namespace Kez
