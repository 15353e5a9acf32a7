/*
 * Checks the digest, comparison, random, wipe and hex helpers against fixed expected results.
 */
#include "services/crypto/Crypto.h"

#include <gtest/gtest.h>

namespace {

using Services::Crypto;

TEST(CryptoTest, DigestsMatchKnownVectors) {
    EXPECT_EQ(Crypto::Sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Crypto::Sha256Hex(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // Key "Jefe", the classic HMAC test case.
    EXPECT_EQ(Crypto::HmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(CryptoTest, ComparesWholeTextsAndDrawsFreshBytes) {
    EXPECT_TRUE(Crypto::SameText("abc", "abc"));
    EXPECT_FALSE(Crypto::SameText("abc", "abd"));
    // A shared prefix is not enough; the lengths must agree too.
    EXPECT_FALSE(Crypto::SameText("abc", "abcd"));
    std::array<uint8_t, 32> a{}, b{};
    ASSERT_TRUE(Crypto::RandomBytes(a));
    ASSERT_TRUE(Crypto::RandomBytes(b));
    // Two equal 32-byte draws are too unlikely to make this check flaky.
    EXPECT_NE(a, b);
    Crypto::Wipe(a);
    EXPECT_EQ(a, (std::array<uint8_t, 32>{}));
    // Each byte gives two lower-case digits, so 0x00 keeps both zeros.
    EXPECT_EQ(Crypto::Hex(std::array<uint8_t, 3>{0x00, 0xAB, 0x7F}), "00ab7f");
}

}  // namespace
