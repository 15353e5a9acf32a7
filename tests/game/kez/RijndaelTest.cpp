/*
 * Checks the Rijndael cipher with 16-byte and 32-byte blocks. With 16-byte blocks it is AES, so it
 * is held against a standard vector and against OpenSSL on pseudo-random data; with 32-byte blocks
 * it is held against stored answers. Single blocks go through EncryptBlock and DecryptBlock,
 * longer data through the CBC calls, and the ciphertexts are turned back into their plaintexts.
 * Refused sizes show up as Valid() being false or as an empty result.
 */
#include "game/kez/Rijndael.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using Kez::Rijndael;

namespace {

// Two digits make one byte, so "8ea2" gives 0x8e and 0xa2. The loop bound drops an odd last digit,
// and std::stoi throws where it finds no hex digit to read.
std::vector<uint8_t> Hex(const std::string& h) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<uint8_t> Counting(size_t n, uint8_t start = 0) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(start + i);
    return v;
}

std::vector<uint8_t> OpenSslAes256Cbc(const std::vector<uint8_t>& key,
                                      const std::vector<uint8_t>& iv,
                                      const std::vector<uint8_t>& data) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
    // Without padding the output is as long as the input, which is what EncryptCbc is compared
    // with. The data must then be a multiple of 16 bytes, or the final call fails.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::vector<uint8_t> out(data.size() + 16);
    int len = 0, fin = 0;
    EVP_EncryptUpdate(ctx, out.data(), &len, data.data(), static_cast<int>(data.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + len, &fin);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(len + fin));
    return out;
}

}  // namespace

TEST(Rijndael, SixteenByteBlockIsAes256OnTheFipsVector) {
    const auto key = Counting(32);
    const Rijndael aes(key, 16);
    ASSERT_TRUE(aes.Valid());
    EXPECT_EQ(aes.Rounds(), 14);
    const auto plain = Hex("00112233445566778899aabbccddeeff");
    std::vector<uint8_t> out(16);
    aes.EncryptBlock(plain.data(), out.data());
    EXPECT_EQ(out, Hex("8ea2b7ca516745bfeafc49904b496089"));
    // Input and output are the same buffer here, so DecryptBlock must not read its input again
    // after overwriting it.
    aes.DecryptBlock(out.data(), out.data());
    EXPECT_EQ(out, plain);
}

TEST(Rijndael, SixteenByteBlockCbcMatchesOpenSslAes256) {
    // The fixed seed gives the same keys, vectors and data on every run, so a failure can be
    // repeated.
    std::mt19937 rng(1234);
    auto bytes = [&](size_t n) {
        std::vector<uint8_t> v(n);
        for (auto& b : v) b = static_cast<uint8_t>(rng());
        return v;
    };
    for (size_t blocks : {1u, 2u, 7u, 64u}) {
        SCOPED_TRACE(blocks);
        const auto key = bytes(32);
        const auto iv = bytes(16);
        const auto data = bytes(blocks * 16);
        const Rijndael aes(key, 16);
        const auto mine = aes.EncryptCbc(data, iv);
        EXPECT_EQ(mine, OpenSslAes256Cbc(key, iv, data));
        EXPECT_EQ(aes.DecryptCbc(mine, iv), data);
    }
}

// Frozen answers for the 32-byte block, made once with an independent
// implementation of the full Rijndael ("rijndael-256" with a 32-byte key).
TEST(Rijndael, ThirtyTwoByteBlockKnownAnswers) {
    struct Case {
        const char* name;
        std::vector<uint8_t> key, plain;
        const char* cipher;
    } cases[] = {
        {"counting key and block", Counting(32), Counting(32),
         "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"},
        {"zero key and block", std::vector<uint8_t>(32, 0), std::vector<uint8_t>(32, 0),
         "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rijndael r(c.key, 32);
        ASSERT_TRUE(r.Valid());
        EXPECT_EQ(r.Rounds(), 14);
        std::vector<uint8_t> out(32);
        r.EncryptBlock(c.plain.data(), out.data());
        EXPECT_EQ(out, Hex(c.cipher));
        r.DecryptBlock(out.data(), out.data());
        EXPECT_EQ(out, c.plain);
    }
}

TEST(Rijndael, ThirtyTwoByteBlockCbcKnownAnswer) {
    std::vector<uint8_t> plain(96);
    // The cast wraps at 256: byte 36 is 255 and byte 37 is 6. The 96 bytes make three blocks, so
    // the chaining crosses two block borders.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7 + 3);
    const auto iv = Counting(32, 0xa0);
    const Rijndael r(Counting(32), 32);
    const auto expected =
        Hex("f5e991bea5ed3f408f9dbe799ed7ff63ff241ff4cbfd7d38cd74e8cfc457f3aa"
            "edf03c41794b48909e867767e41c2eac1c2fd3eaa35b3365bae2a764431da846"
            "e16b5eacdaa40b191fa0e89d90e9fd0df608a40504139e9d871462640d9f21ae");
    EXPECT_EQ(r.EncryptCbc(plain, iv), expected);
    EXPECT_EQ(r.DecryptCbc(expected, iv), plain);
}

TEST(Rijndael, RefusesBadSizes) {
    const auto key = Counting(32);
    EXPECT_FALSE(Rijndael(Counting(16), 32).Valid());
    EXPECT_FALSE(Rijndael(key, 24).Valid());
    const Rijndael r(key, 32);
    EXPECT_TRUE(r.EncryptCbc(Counting(33), Counting(32)).empty()) << "partial block";
    EXPECT_TRUE(r.EncryptCbc(Counting(32), Counting(16)).empty()) << "short vector";
    // 48 bytes are one and a half blocks of 32, though they would be three whole blocks of 16.
    EXPECT_TRUE(r.DecryptCbc(Counting(48), Counting(32)).empty());
    // Refused input and empty input both give an empty result, so the result alone does not tell
    // them apart.
    EXPECT_TRUE(r.EncryptCbc({}, Counting(32)).empty()) << "nothing in, nothing out";
}
