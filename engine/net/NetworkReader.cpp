/*
 * Holds the reader's failure paths and its variable-length reads. The inline reads in the header
 * come here when bytes run out, and Fail() keeps the first reason, so the error names the original
 * cause and not a later consequence.
 */
#include "engine/net/NetworkReader.h"

#include "engine/net/Utf8.h"

namespace Engine::Net {

const uint8_t* NetworkReader::Short(size_t, const char* what) {
    Fail(std::string("truncated ") + what + " at byte " + std::to_string(position_));
    return nullptr;
}

// Reached when the inline read could not finish, to work out why. No bytes left, or a lead byte
// that promises more than remain, counts as truncated.
uint32_t NetworkReader::ShortPacked() {
    if (failed_) return 0;
    if (position_ >= size_) {
        Short(1, "packed integer");
        return 0;
    }
    uint8_t a0 = data_[position_];
    size_t n = WireBytes::PackedSizeFromLead(a0);
    if (n == 0)
        // 252 and above introduce 64-bit values, which a 32-bit field never carries.
        Fail("packed integer lead byte " + std::to_string(a0) + " is out of range for 32 bits");
    else
        Short(n, "packed integer");
    return 0;
}

bool NetworkReader::Trailing() {
    Fail(std::to_string(Remaining()) + " unexpected trailing bytes");
    return false;
}

// The count is in bytes, not characters: 32767 passes and 32768 is refused before its bytes are
// taken.
std::string NetworkReader::ReadString() {
    uint16_t count = ReadUInt16();
    if (failed_) return {};
    if (count > 32767) {
        Fail("string count " + std::to_string(count) + " is over the limit");
        return {};
    }
    const uint8_t* p = Take(count, "string");
    if (!p) return {};
    std::string s(reinterpret_cast<const char*>(p), count);
    if (!Utf8::IsValid(s)) {
        Fail("string is not valid UTF-8");
        return {};
    }
    return s;
}

std::vector<std::string> NetworkReader::ReadStringArray() {
    uint16_t count = ReadUInt16();
    std::vector<std::string> items;
    if (failed_) return items;
    // Each entry takes at least its two count bytes: a count the rest of the
    // message cannot hold is rejected before anything is allocated.
    if (static_cast<size_t>(count) * 2 > Remaining()) {
        Fail("string array count " + std::to_string(count) + " exceeds the message");
        return items;
    }
    items.reserve(count);
    for (uint16_t i = 0; i < count && !failed_; ++i) items.push_back(ReadString());
    // A failure at the third entry also discards the first two, so callers get a whole array or an
    // empty one.
    if (failed_) items.clear();
    return items;
}

const std::string& NetworkReader::Error() const {
    static const std::string none;
    return error_ ? *error_ : none;
}

void NetworkReader::Fail(std::string reason) {
    if (failed_) return;
    failed_ = true;
    error_ = std::make_unique<std::string>(std::move(reason));
}

}  // namespace Engine::Net
