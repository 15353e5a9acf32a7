/*
 * Wraps OpenSSL's one-shot calls for hashing, signing, random bytes, comparing and wiping. The
 * text versions view their characters as bytes and go through the byte versions, so both give the
 * same result for the same content.
 */
#include "services/crypto/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace Services {

namespace {
// A view, not a copy: the text must outlive the span.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
}  // namespace

Crypto::Digest Crypto::Sha256(std::span<const uint8_t> data) {
    Digest out{};
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &len, EVP_sha256(), nullptr);
    return out;
}

Crypto::Digest Crypto::Sha256(std::string_view text) {
    return Sha256(Bytes(text));
}

Crypto::Digest Crypto::HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> data) {
    Digest out{};
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(),
         out.data(), &len);
    return out;
}

Crypto::Digest Crypto::HmacSha256(std::string_view key, std::string_view text) {
    return HmacSha256(Bytes(key), Bytes(text));
}

std::string Crypto::Hex(std::span<const uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s(bytes.size() * 2, '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The high four bits come first: 0xAF becomes "af".
        s[2 * i] = digits[bytes[i] >> 4];
        s[2 * i + 1] = digits[bytes[i] & 15];
    }
    return s;
}

// An empty span succeeds without asking OpenSSL. After false the contents must not be used as
// random bytes.
bool Crypto::RandomBytes(std::span<uint8_t> out) {
    // RAND_bytes draws from a per-thread generator, so any thread may call it.
    return out.empty() || RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

bool Crypto::SameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    // The lengths are checked first because CRYPTO_memcmp reads a.size() bytes from both sides.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool Crypto::SameText(std::string_view a, std::string_view b) {
    return SameBytes(Bytes(a), Bytes(b));
}

void Crypto::Wipe(std::span<uint8_t> bytes) {
    OPENSSL_cleanse(bytes.data(), bytes.size());
}

}  // namespace Services
