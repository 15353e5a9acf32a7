/*
 * Tests encryption and decryption by round trips and by taking envelopes apart with OpenSSL, so a
 * mistake made alike in both directions still shows. An envelope is Base64 text over cipher text
 * in 32-byte blocks, then a 32-byte vector, then a 32-byte tag. Encrypt makes envelopes, Unbase64
 * opens them, and Base64 packs altered bytes again for the rejection tests. Rejected input must
 * give an empty optional, and the captured log tells a tag mismatch from a malformed envelope.
 */
#include "game/kez/KezCrypt.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "game/kez/Rijndael.h"

using Kez::KezCrypt;

namespace {

const std::string Password = "kez-sample-password";

// Independent Base64 decoder (OpenSSL's), so the envelope layout is checked from
// outside the code under test.
std::vector<uint8_t> Unbase64(const std::string& text) {
    // EVP_DecodeBlock counts padding as zero bytes, so the length must be cut by one per trailing
    // '='. A 64-byte envelope is 88 characters ending in "==": the call returns 66 and the two
    // checks below bring it to 64.
    std::vector<uint8_t> out(text.size() / 4 * 3 + 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    EXPECT_GE(n, 0);
    size_t len = static_cast<size_t>(n);
    if (text.size() >= 1 && text.back() == '=') --len;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --len;
    out.resize(len);
    return out;
}

std::string Base64(const std::vector<uint8_t>& bytes) {
    // Leaves room for a partly filled last group and for the NUL that EVP_EncodeBlock writes but
    // does not count. For 128 bytes that is 42 * 4 + 8 = 176, of which 172 characters are kept.
    std::string out(bytes.size() / 3 * 4 + 8, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Encrypt(const std::string& text, const std::string& pw = Password) {
    auto env = KezCrypt::AESEncrypt256(text, pw, 32);
    EXPECT_TRUE(env.has_value());
    return env.value_or("");
}

}  // namespace

TEST(KezCrypt, EnvelopeSizesAndRoundTrips) {
    // An exact fit gets no extra block: 32 bytes stay 32, while 33 become 64. The Base64 length
    // follows from adding 64 bytes of vector and tag, so 32 + 64 = 96 bytes make 32 groups of
    // three, or 128 characters.
    struct Case {
        std::string text;
        size_t cipherBytes;
        size_t base64Chars;
    } cases[] = {
        {"", 0, 88},
        {"abc", 32, 128},
        {std::string(32, 'x'), 32, 128},
        {std::string(33, 'x'), 64, 172},
        {std::string(64, 'y'), 64, 172},
        {std::string(30, 'a') + "\xC3\xA9", 32, 128},  // 32 UTF-8 bytes, 31 letters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        const std::string env = Encrypt(c.text);
        EXPECT_EQ(env.size(), c.base64Chars);
        EXPECT_EQ(Unbase64(env).size(), c.cipherBytes + 64);
        const auto back = KezCrypt::AESDecrypt256(env, Password, 32);
        ASSERT_TRUE(back.has_value());
        // Zero padding is not removed: the text comes back with its U+0000 tail.
        std::string expected = c.text;
        expected.resize(c.cipherBytes, '\0');
        EXPECT_EQ(*back, expected);
    }
}

TEST(KezCrypt, AbcComesBackWithTwentyNineZeroCharacters) {
    const auto back = KezCrypt::AESDecrypt256(Encrypt("abc"), Password, 32);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, std::string("abc") + std::string(29, '\0'));
}

// The text is 33 bytes and fills two blocks, so the 128 decoded bytes split into cipher text 0-63,
// vector 64-95 and tag 96-127. The SHA-256 of the password is the key for both the HMAC and the
// cipher. A change to the order, the key derivation or the range under the tag fails here, and
// would make envelopes already produced unreadable.
TEST(KezCrypt, LayoutIsCipherTextThenVectorThenTagOverCipherText) {
    const std::string text = "{\"testStr\":\"Test\",\"testInt\":1234}";
    const std::vector<uint8_t> d = Unbase64(Encrypt(text));
    ASSERT_EQ(d.size(), 64u + 64u);
    const std::vector<uint8_t> cipher(d.begin(), d.begin() + 64);
    const std::vector<uint8_t> iv(d.begin() + 64, d.begin() + 96);
    const std::vector<uint8_t> tag(d.begin() + 96, d.end());

    unsigned char key[32];
    SHA256(reinterpret_cast<const unsigned char*>(Password.data()), Password.size(), key);
    unsigned char mac[32];
    unsigned int macLen = 0;
    HMAC(EVP_sha256(), key, 32, cipher.data(), cipher.size(), mac, &macLen);
    EXPECT_EQ(tag, std::vector<uint8_t>(mac, mac + 32));

    const Kez::Rijndael r({key, 32}, 32);
    std::vector<uint8_t> plain = r.DecryptCbc(cipher, iv);
    std::vector<uint8_t> expected(text.begin(), text.end());
    expected.resize(64, 0);
    EXPECT_EQ(plain, expected);
}

// An envelope made by an independent Rijndael-256 CBC with OpenSSL's SHA-256 and
// HMAC, as the service would send it.
TEST(KezCrypt, DecryptsAFrozenEnvelopeFromAnIndependentImplementation) {
    const std::string env =
        "TBssIW+J/Ozml/dODTknzkqujwlfwxOP5HOipgpzXFIA3z7YO2Bo4ZCgFxEZLSH1WI2DF4LzCeDJ8574uiTcJQAS"
        "JDZIWmx+kKK0xtjq/A4QIjRGWGp8jqCyxNbo+gweIcQlzcYFbbtu2apj9X+q6IrMACz4ObGiGof/lU0jCqA=";
    const std::string text = "{\"testStr\":\"Test\",\"testInt\":1234,\"testDouble\":1234.1234}";
    const auto back = KezCrypt::AESDecrypt256(env, Password, 32);
    ASSERT_TRUE(back.has_value());
    // The text is 56 bytes, so 8 zero bytes fill it up to two blocks.
    EXPECT_EQ(*back, text + std::string(8, '\0'));
}

TEST(KezCrypt, TwoEncryptionsOfOneTextDifferAndBothDecrypt) {
    const std::string a = Encrypt("same text");
    const std::string b = Encrypt("same text");
    EXPECT_NE(a, b);
    const auto da = Unbase64(a), db = Unbase64(b);
    // Nine characters fit one block, which puts the vector at bytes 32-63.
    EXPECT_FALSE(std::equal(da.begin() + 32, da.begin() + 64, db.begin() + 32)) << "fresh vector";
    EXPECT_TRUE(KezCrypt::AESDecrypt256(a, Password, 32).has_value());
    EXPECT_TRUE(KezCrypt::AESDecrypt256(b, Password, 32).has_value());
}

TEST(KezCrypt, AnyChangedByteOfCipherTextOrTagIsRejectedAndLogged) {
    const std::vector<uint8_t> d = Unbase64(Encrypt(std::string(40, 'q')));
    ASSERT_EQ(d.size(), 128u);
    std::vector<size_t> positions;
    for (size_t i = 0; i < 64; ++i) positions.push_back(i);    // cipher text
    for (size_t i = 96; i < 128; ++i) positions.push_back(i);  // tag
    for (size_t pos : positions) {
        SCOPED_TRACE(pos);
        // Every position starts from an intact copy and a new log, so exactly one bit is wrong and
        // the single expected line belongs to this case.
        std::vector<uint8_t> bad = d;
        bad[pos] ^= 0x01;
        Engine::Log log;
        log.echoToStderr = false;
        log.StartCapture();
        EXPECT_FALSE(KezCrypt::AESDecrypt256(Base64(bad), Password, 32, &log).has_value());
        EXPECT_EQ(log.Count("hmac error - indata : "), 1u);
    }
}

TEST(KezCrypt, WrongPasswordIsRejected) {
    const std::string env = Encrypt("secret reply", "right");
    Engine::Log log;
    log.echoToStderr = false;
    log.StartCapture();
    EXPECT_FALSE(KezCrypt::AESDecrypt256(env, "wrong", 32, &log).has_value());
    EXPECT_FALSE(KezCrypt::AESDecrypt256(env, "", 32, &log).has_value());
    // One line per failed attempt. The last check shows that the envelope itself was good and only
    // the passwords were wrong.
    EXPECT_EQ(log.Count("hmac error - indata : "), 2u);
    EXPECT_TRUE(KezCrypt::AESDecrypt256(env, "right", 32).has_value());
}

TEST(KezCrypt, EmptyPasswordIsAValidPassword) {
    const auto back = KezCrypt::AESDecrypt256(Encrypt("x", ""), "", 32);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->substr(0, 1), "x");
}

TEST(KezCrypt, MalformedEnvelopesAreRejectedWithoutTheTagLine) {
    const std::string good = Encrypt("hello");
    const std::vector<uint8_t> d = Unbase64(good);
    // The good envelope is 96 bytes, or 128 characters, and each case spoils its form. Cutting one
    // character leaves 127, no multiple of four; 63 bytes are one short of vector plus tag;
    // dropping the first byte leaves 95, so only 31 remain for the cipher text.
    struct Case {
        const char* name;
        std::string input;
    } cases[] = {
        {"empty", ""},
        {"not base64", "!!!!" + good.substr(4)},
        {"missing padding", good.substr(0, good.size() - 1)},
        {"padding inside", "AA==" + good},
        {"line break", good.substr(0, 4) + "\n" + good.substr(4)},
        {"shorter than vector and tag", Base64(std::vector<uint8_t>(63, 1))},
        {"partial block", Base64(std::vector<uint8_t>(d.begin() + 1, d.end()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Log log;
        log.echoToStderr = false;
        log.StartCapture();
        EXPECT_FALSE(KezCrypt::AESDecrypt256(c.input, Password, 32, &log).has_value());
        EXPECT_EQ(log.Captured().size(), 0u);
    }
}

TEST(KezCrypt, VectorSizeOtherThanTheBlockGivesNoText) {
    EXPECT_FALSE(KezCrypt::AESEncrypt256("abc", Password, 16).has_value());
    EXPECT_FALSE(KezCrypt::AESDecrypt256(Encrypt("abc"), Password, 16).has_value());
}

TEST(KezCrypt, NonAsciiTextRoundTrips) {
    const std::string text = "caf\xC3\xA9 \xED\x95\x9C\xEA\xB8\x80 \xF0\x9F\x98\x80";
    const auto back = KezCrypt::AESDecrypt256(Encrypt(text), Password, 32);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->substr(0, text.size()), text);
}

// The worker encrypts while the main thread may decrypt; nothing may be shared.
TEST(KezCrypt, WorksFromSeveralThreadsAtOnce) {
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so the counts need no lock, and they are read after
    // the joins. A vector<bool> would not do, since its neighbouring elements can share a byte.
    std::vector<int> ok(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &ok] {
            for (int i = 0; i < 50; ++i) {
                const std::string text =
                    "thread " + std::to_string(t) + " round " + std::to_string(i);
                auto env = KezCrypt::AESEncrypt256(text, Password, 32);
                auto back = env ? KezCrypt::AESDecrypt256(*env, Password, 32) : std::nullopt;
                if (back && back->substr(0, text.size()) == text) ++ok[t];
            }
        });
    for (auto& th : threads) th.join();
    for (int n : ok) EXPECT_EQ(n, 50);
}
