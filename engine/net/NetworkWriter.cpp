#include "engine/net/NetworkWriter.h"

#include <cstring>

#include "engine/net/Utf8.h"

namespace Engine::Net {

void NetworkWriter::WriteUInt16(uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    buffer_.insert(buffer_.end(), b, b + 2);
}

void NetworkWriter::WriteUInt32(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    buffer_.insert(buffer_.end(), b, b + 4);
}

void NetworkWriter::WritePackedUInt32(uint32_t v) {
    if (v <= 240) {
        WriteByte(static_cast<uint8_t>(v));
    } else if (v <= 2287) {
        WriteByte(static_cast<uint8_t>((v - 240) / 256 + 241));
        WriteByte(static_cast<uint8_t>((v - 240) % 256));
    } else if (v <= 67823) {
        WriteByte(249);
        WriteByte(static_cast<uint8_t>((v - 2288) / 256));
        WriteByte(static_cast<uint8_t>((v - 2288) % 256));
    } else if (v < (1u << 24)) {
        WriteByte(250);
        for (int i = 0; i < 3; ++i) WriteByte(static_cast<uint8_t>(v >> (8 * i)));
    } else {
        WriteByte(251);
        WriteUInt32(v);
    }
}

void NetworkWriter::WriteFloat(float v) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    WriteUInt32(bits);
}

bool NetworkWriter::WriteString(std::string_view s) {
    if (s.size() > MaxStringBytes) {
        Fail("string of " + std::to_string(s.size()) + " bytes is too long to send (limit " +
             std::to_string(MaxStringBytes) + ")");
        return false;
    }
    if (!Utf8::IsValid(s)) {
        Fail("string is not valid UTF-8");
        return false;
    }
    WriteUInt16(static_cast<uint16_t>(s.size()));
    WriteBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    return true;
}

bool NetworkWriter::WriteStringArray(const std::vector<std::string>& items) {
    if (items.size() > MaxArrayCount) {
        Fail("string array of " + std::to_string(items.size()) + " entries is too long to send");
        return false;
    }
    WriteUInt16(static_cast<uint16_t>(items.size()));
    for (const auto& s : items)
        if (!WriteString(s)) return false;
    return true;
}

void NetworkWriter::WriteVector2(Vector2 v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
}

void NetworkWriter::WriteVector3(Vector3 v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
    WriteFloat(v.z);
}

void NetworkWriter::WriteQuaternion(Quaternion q) {
    WriteFloat(q.x);
    WriteFloat(q.y);
    WriteFloat(q.z);
    WriteFloat(q.w);
}

void NetworkWriter::WriteBytes(const uint8_t* data, size_t size) {
    if (size) buffer_.insert(buffer_.end(), data, data + size);
}

void NetworkWriter::PatchUInt16(size_t position, uint16_t v) {
    if (position + 2 > buffer_.size()) {
        Fail("length patch outside the written bytes");
        return;
    }
    buffer_[position] = static_cast<uint8_t>(v);
    buffer_[position + 1] = static_cast<uint8_t>(v >> 8);
}

void NetworkWriter::Fail(std::string reason) {
    if (failed_) return;  // the first reason is the useful one
    failed_ = true;
    error_ = std::move(reason);
}

void NetworkWriter::Reset() {
    buffer_.clear();
    failed_ = false;
    error_.clear();
}

}  // namespace Engine::Net
