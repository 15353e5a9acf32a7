#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace Engine::Net {

// Reads the primitive encoding from a byte range it does not own. Every read is
// bounds-checked: the first truncated or malformed value marks the reader
// failed, and from then on every read returns a default value. Callers decode a
// whole message first and act on it only when Ok() still holds, so a bad
// message is dropped as a whole.
class NetworkReader {
public:
    NetworkReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    explicit NetworkReader(std::span<const uint8_t> bytes)
        : NetworkReader(bytes.data(), bytes.size()) {}

    uint8_t ReadByte();
    bool ReadBool();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    uint32_t ReadPackedUInt32();
    int ReadInt() { return static_cast<int>(ReadPackedUInt32()); }
    float ReadFloat();
    template <class E>
    requires std::is_enum_v<E> E ReadEnum() { return static_cast<E>(ReadInt32()); }
    std::string ReadString();
    std::vector<std::string> ReadStringArray();
    Vector2 ReadVector2();
    Vector3 ReadVector3();
    Quaternion ReadQuaternion();
    // A view of the next n bytes (empty, and failed, when fewer remain).
    std::span<const uint8_t> ReadBytes(size_t n);

    // Fails unless every byte has been read: a message longer than its
    // arguments is as malformed as a short one.
    bool ExpectEnd();
    // Marks the reader failed, for hand-written state readers that find a bad value.
    void Fail(std::string reason);

    bool Ok() const { return !failed_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    size_t Position() const { return position_; }
    size_t Remaining() const { return size_ - position_; }

private:
    bool Need(size_t n, const char* what);

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    bool failed_ = false;
    std::string error_;
};

}  // namespace Engine::Net
