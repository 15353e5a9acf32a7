#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Log;
}

namespace Kez {

// Password-based envelope shared with the in-house service:
// Base64(ciphertext | IV | HMAC-SHA256(ciphertext)), Rijndael with a 32-byte block
// and key SHA-256(password), CBC, zero padding. Stateless; safe from any thread.
class KezCrypt {
public:
    static constexpr int HMAC_SIZE = 32;

    // Plain text and password to envelope text. No text when ivSize is not 32 or
    // the random source fails.
    static std::optional<std::string> AESEncrypt256(std::string_view Input, std::string_view key,
                                                    int ivSize);
    // Envelope text and password to plain text; the zero padding stays as trailing
    // U+0000 characters. No text when the envelope is malformed or its tag does not
    // match; a tag mismatch is written to log when one is given.
    static std::optional<std::string> AESDecrypt256(std::string_view Input, std::string_view key,
                                                    int ivSize, Engine::Log* log = nullptr);
};

}  // namespace Kez
