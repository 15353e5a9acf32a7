#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/kez/KezCrypt.h"
#include "game/kez/KezText.h"

namespace GolfFuzz {

namespace {
constexpr int kBlock = 32;
constexpr std::string_view kPassword = "fuzz-password";
}  // namespace

void KezOne(const uint8_t* data, size_t size) {
    std::string_view text = AsText(data, size);
    Engine::Log log;
    log.echoToStderr = false;

    // Outside text as an envelope.
    Kez::KezCrypt::AESDecrypt256(text, kPassword, kBlock, &log);

    // Any plain text comes back with its zero padding, made valid UTF-8.
    std::optional<std::string> sealed = Kez::KezCrypt::AESEncrypt256(text, kPassword, kBlock);
    Require(sealed.has_value(), "a text can be sealed");
    std::optional<std::string> back = Kez::KezCrypt::AESDecrypt256(*sealed, kPassword, kBlock);
    Require(back.has_value(), "a sealed text opens with its password");
    std::string padded(text);
    padded.resize((padded.size() + kBlock - 1) / kBlock * kBlock, '\0');
    Require(*back == Kez::KezText::ToValidUtf8(padded), "a sealed text opens as it was");
    Require(!Kez::KezCrypt::AESDecrypt256(*sealed, "another password", kBlock),
            "another password does not open it");

    // A sealed text with one character changed.
    if (!text.empty() && !sealed->empty()) {
        std::string changed = *sealed;
        size_t at = static_cast<unsigned char>(text[0]) % changed.size();
        changed[at] = changed[at] == 'A' ? 'B' : 'A';
        std::optional<std::string> forged =
            Kez::KezCrypt::AESDecrypt256(changed, kPassword, kBlock);
        // The tag covers the cipher text only, not the IV that follows it (the
        // service's format): a changed IV still opens, with another first block.
        size_t padding = std::count(sealed->begin(), sealed->end(), '=');
        size_t bytes = sealed->size() / 4 * 3 - padding;
        size_t ivStart = (bytes - kBlock - Kez::KezCrypt::HMAC_SIZE) * 8,
               ivEnd = ivStart + kBlock * 8;
        bool inIv = at * 6 + 6 > ivStart && at * 6 < ivEnd;
        Require(!forged || inIv || *forged == *back, "a changed envelope is refused");
    }
}

}  // namespace GolfFuzz
