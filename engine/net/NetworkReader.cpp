#include "engine/net/NetworkReader.h"

#include <cstring>

#include "engine/net/Utf8.h"

namespace Engine::Net {

bool NetworkReader::Need(size_t n, const char* what) {
    if (failed_) return false;
    if (n > Remaining()) {
        Fail(std::string("truncated ") + what + " at byte " + std::to_string(position_));
        return false;
    }
    return true;
}

uint8_t NetworkReader::ReadByte() {
    if (!Need(1, "byte")) return 0;
    return data_[position_++];
}

bool NetworkReader::ReadBool() {
    if (!Need(1, "flag")) return false;
    uint8_t b = data_[position_++];
    if (b > 1) {
        Fail("flag byte " + std::to_string(b) + " is neither 0 nor 1");
        return false;
    }
    return b == 1;
}

uint16_t NetworkReader::ReadUInt16() {
    if (!Need(2, "16-bit value")) return 0;
    uint16_t v = static_cast<uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
    position_ += 2;
    return v;
}

uint32_t NetworkReader::ReadUInt32() {
    if (!Need(4, "32-bit value")) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[position_ + i]) << (8 * i);
    position_ += 4;
    return v;
}

uint32_t NetworkReader::ReadPackedUInt32() {
    if (!Need(1, "packed integer")) return 0;
    uint8_t a0 = data_[position_];
    if (a0 <= 240) {
        position_ += 1;
        return a0;
    }
    if (a0 <= 248) {
        if (!Need(2, "packed integer")) return 0;
        uint32_t v = 240 + 256 * (a0 - 241u) + data_[position_ + 1];
        position_ += 2;
        return v;
    }
    if (a0 == 249) {
        if (!Need(3, "packed integer")) return 0;
        uint32_t v = 2288 + 256u * data_[position_ + 1] + data_[position_ + 2];
        position_ += 3;
        return v;
    }
    if (a0 == 250) {
        if (!Need(4, "packed integer")) return 0;
        uint32_t v = data_[position_ + 1] | (data_[position_ + 2] << 8) |
                     (static_cast<uint32_t>(data_[position_ + 3]) << 16);
        position_ += 4;
        return v;
    }
    if (a0 == 251) {
        if (!Need(5, "packed integer")) return 0;
        position_ += 1;
        return ReadUInt32();
    }
    // 252 and above introduce 64-bit values, which a 32-bit field never carries.
    Fail("packed integer lead byte " + std::to_string(a0) + " is out of range for 32 bits");
    return 0;
}

float NetworkReader::ReadFloat() {
    uint32_t bits = ReadUInt32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return failed_ ? 0.f : v;
}

std::string NetworkReader::ReadString() {
    uint16_t count = ReadUInt16();
    if (failed_) return {};
    if (count > 32767) {
        Fail("string count " + std::to_string(count) + " is over the limit");
        return {};
    }
    if (!Need(count, "string")) return {};
    std::string s(reinterpret_cast<const char*>(data_ + position_), count);
    position_ += count;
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
    if (failed_) items.clear();
    return items;
}

Vector2 NetworkReader::ReadVector2() {
    Vector2 v;
    v.x = ReadFloat();
    v.y = ReadFloat();
    return failed_ ? Vector2{} : v;
}

Vector3 NetworkReader::ReadVector3() {
    Vector3 v;
    v.x = ReadFloat();
    v.y = ReadFloat();
    v.z = ReadFloat();
    return failed_ ? Vector3{} : v;
}

Quaternion NetworkReader::ReadQuaternion() {
    Quaternion q;
    q.x = ReadFloat();
    q.y = ReadFloat();
    q.z = ReadFloat();
    q.w = ReadFloat();
    return failed_ ? Quaternion{} : q;
}

std::span<const uint8_t> NetworkReader::ReadBytes(size_t n) {
    if (!Need(n, "byte block")) return {};
    std::span<const uint8_t> out(data_ + position_, n);
    position_ += n;
    return out;
}

bool NetworkReader::ExpectEnd() {
    if (failed_) return false;
    if (Remaining() != 0) {
        Fail(std::to_string(Remaining()) + " unexpected trailing bytes");
        return false;
    }
    return true;
}

void NetworkReader::Fail(std::string reason) {
    if (failed_) return;
    failed_ = true;
    error_ = std::move(reason);
}

}  // namespace Engine::Net
