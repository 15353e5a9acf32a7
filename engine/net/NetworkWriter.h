#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace Engine::Net {

// Writes the match protocol's primitive encoding into a growing byte buffer.
// A value that cannot be encoded (an oversized string or array) marks the whole
// writer as failed; the caller then sends nothing and logs Error().
class NetworkWriter {
public:
    // The protocol caps a string below 32,768 UTF-8 bytes.
    static constexpr size_t MaxStringBytes = 32767;
    static constexpr size_t MaxArrayCount = 65535;

    NetworkWriter() = default;

    void WriteByte(uint8_t v) { buffer_.push_back(v); }
    void WriteBool(bool v) { buffer_.push_back(v ? 1 : 0); }
    void WriteUInt16(uint16_t v);
    void WriteUInt32(uint32_t v);
    void WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }
    // 1 to 5 bytes: small values are cheap, every 32-bit value fits.
    void WritePackedUInt32(uint32_t v);
    // An int travels as the packed form of its 32-bit pattern (negatives take 5 bytes).
    void WriteInt(int v) { WritePackedUInt32(static_cast<uint32_t>(v)); }
    void WriteFloat(float v);
    template <class E>
    requires std::is_enum_v<E>
    void WriteEnum(E v) { WriteInt32(static_cast<int32_t>(v)); }
    // A null or empty string travels as count 0. Fails (and writes nothing) for
    // 32,768 bytes or more, or for text that is not UTF-8.
    bool WriteString(std::string_view s);
    bool WriteString(const char* s) {
        return WriteString(s ? std::string_view(s) : std::string_view());
    }
    bool WriteString(const std::string& s) { return WriteString(std::string_view(s)); }
    bool WriteStringArray(const std::vector<std::string>& items);
    void WriteVector2(Vector2 v);
    void WriteVector3(Vector3 v);
    void WriteQuaternion(Quaternion q);
    void WriteBytes(const uint8_t* data, size_t size);

    // Overwrites two bytes already written (message lengths known only at the end).
    void PatchUInt16(size_t position, uint16_t v);
    // Drops everything written after `size` bytes.
    void Truncate(size_t size) {
        if (size < buffer_.size()) buffer_.resize(size);
    }
    // Marks the writer failed with a reason, for record writers of the game.
    void Fail(std::string reason);

    bool Failed() const { return failed_; }
    bool Ok() const { return !failed_; }
    const std::string& Error() const { return error_; }
    const std::vector<uint8_t>& Data() const { return buffer_; }
    size_t Size() const { return buffer_.size(); }
    void Reset();

private:
    std::vector<uint8_t> buffer_;
    bool failed_ = false;
    std::string error_;
};

}  // namespace Engine::Net
