#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/WireBytes.h"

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

    // The next n bytes, taken at once (a run of fixed-width values checks the
    // room once); null, and failed, when fewer remain. `what` names the value
    // in the failure.
    const uint8_t* Take(size_t n, const char* what) {
        if (failed_ || n > size_ - position_) [[unlikely]]
            return Short(n, what);
        const uint8_t* at = data_ + position_;
        position_ += n;
        return at;
    }
    // A fixed-width value, or its default when the reader fails.
    template <FixedWireType T>
    T ReadFixed() {
        T v{};
        const uint8_t* p = Take(FixedWire<T>::size, FixedWire<T>::what);
        if (p && !FixedWire<T>::Get(p, v)) {
            if constexpr (requires { FixedWire<T>::Refusal(p); }) Fail(FixedWire<T>::Refusal(p));
            v = T{};
        }
        return v;
    }

    uint8_t ReadByte() { return ReadFixed<uint8_t>(); }
    bool ReadBool() { return ReadFixed<bool>(); }
    uint16_t ReadUInt16() { return ReadFixed<uint16_t>(); }
    uint32_t ReadUInt32() {
        const uint8_t* p = Take(4, "32-bit value");
        return p ? WireBytes::GetU32(p) : 0;
    }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    uint32_t ReadPackedUInt32() {
        if (failed_ || position_ >= size_) return ShortPacked();
        size_t n = WireBytes::PackedSizeFromLead(data_[position_]);
        if (n == 0 || n > size_ - position_) return ShortPacked();
        uint32_t v = WireBytes::GetPacked(data_ + position_);
        position_ += n;
        return v;
    }
    int ReadInt() { return static_cast<int>(ReadPackedUInt32()); }
    float ReadFloat() { return ReadFixed<float>(); }
    template <class E>
    requires std::is_enum_v<E> E ReadEnum() { return ReadFixed<E>(); }
    std::string ReadString();
    std::vector<std::string> ReadStringArray();
    Vector2 ReadVector2() { return ReadFixed<Vector2>(); }
    Vector3 ReadVector3() { return ReadFixed<Vector3>(); }
    Quaternion ReadQuaternion() { return ReadFixed<Quaternion>(); }
    // A view of the next n bytes (empty, and failed, when fewer remain).
    std::span<const uint8_t> ReadBytes(size_t n) {
        const uint8_t* p = Take(n, "byte block");
        return p ? std::span<const uint8_t>(p, n) : std::span<const uint8_t>();
    }

    // Fails unless every byte has been read: a message longer than its
    // arguments is as malformed as a short one.
    bool ExpectEnd() {
        if (failed_) return false;
        if (position_ != size_) return Trailing();
        return true;
    }
    // Marks the reader failed, for hand-written state readers that find a bad value.
    void Fail(std::string reason);

    bool Ok() const { return !failed_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const;
    size_t Position() const { return position_; }
    size_t Remaining() const { return size_ - position_; }

private:
    friend class WireRead;
    // The cold paths, out of line.
    const uint8_t* Short(size_t n, const char* what);
    uint32_t ShortPacked();
    bool Trailing();

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    bool failed_ = false;
    // Only a failed reader holds a reason, so a reader costs little to make.
    std::unique_ptr<std::string> error_;
};

}  // namespace Engine::Net
