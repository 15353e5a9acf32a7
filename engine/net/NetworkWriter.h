#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/WireBytes.h"

namespace Engine::Net {

// A read-only view of the bytes a writer holds; compares and copies like a
// byte vector.
class ByteView {
public:
    using value_type = uint8_t;
    using const_iterator = const uint8_t*;
    using iterator = const uint8_t*;

    ByteView() = default;
    ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    ByteView(const std::vector<uint8_t>& v) : data_(v.data()), size_(v.size()) {}

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }
    uint8_t operator[](size_t i) const { return data_[i]; }

    operator std::span<const uint8_t>() const { return {data_, size_}; }
    operator std::vector<uint8_t>() const { return {begin(), end()}; }

    friend bool operator==(ByteView a, ByteView b);

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Writes the match protocol's primitive encoding into a growing byte buffer.
// A value that cannot be encoded (an oversized string or array) marks the whole
// writer as failed; the caller then sends nothing and logs Error().
class NetworkWriter {
public:
    // The protocol caps a string below 32,768 UTF-8 bytes.
    static constexpr size_t MaxStringBytes = 32767;
    static constexpr size_t MaxArrayCount = 65535;

    NetworkWriter() = default;
    NetworkWriter(const NetworkWriter& o);
    NetworkWriter& operator=(const NetworkWriter& o);

    // Room for n more bytes, for the caller to fill at once: a run of
    // fixed-width values checks the room once.
    uint8_t* Grow(size_t n) {
        if (capacity_ - size_ < n) [[unlikely]]
            Reserve(size_ + n);
        uint8_t* at = data_ + size_;
        size_ += n;
        return at;
    }
    template <FixedWireType T>
    void WriteFixed(const T& v) {
        FixedWire<T>::Put(Grow(FixedWire<T>::size), v);
    }

    void WriteByte(uint8_t v) { WriteFixed(v); }
    void WriteBool(bool v) { WriteFixed(v); }
    void WriteUInt16(uint16_t v) { WriteFixed(v); }
    void WriteUInt32(uint32_t v) { WireBytes::PutU32(Grow(4), v); }
    void WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }
    // 1 to 5 bytes: small values are cheap, every 32-bit value fits.
    void WritePackedUInt32(uint32_t v) {
        uint8_t* p = Grow(WireBytes::MaxPackedSize);
        size_ -= WireBytes::MaxPackedSize - WireBytes::PutPacked(p, v);
    }
    // An int travels as the packed form of its 32-bit pattern (negatives take 5 bytes).
    void WriteInt(int v) { WritePackedUInt32(static_cast<uint32_t>(v)); }
    void WriteFloat(float v) { WriteFixed(v); }
    template <class E>
    requires std::is_enum_v<E>
    void WriteEnum(E v) { WriteFixed(v); }
    // A null or empty string travels as count 0. Fails (and writes nothing) for
    // 32,768 bytes or more, or for text that is not UTF-8.
    bool WriteString(std::string_view s);
    bool WriteString(const char* s) {
        return WriteString(s ? std::string_view(s) : std::string_view());
    }
    bool WriteString(const std::string& s) { return WriteString(std::string_view(s)); }
    bool WriteStringArray(const std::vector<std::string>& items);
    void WriteVector2(Vector2 v) { WriteFixed(v); }
    void WriteVector3(Vector3 v) { WriteFixed(v); }
    void WriteQuaternion(Quaternion q) { WriteFixed(q); }
    void WriteBytes(const uint8_t* data, size_t size);

    // Overwrites two bytes already written (message lengths known only at the end).
    void PatchUInt16(size_t position, uint16_t v) {
        if (position + 2 > size_) return PatchOutside();
        WireBytes::PutU16(data_ + position, v);
    }
    // Drops everything written after `size` bytes.
    void Truncate(size_t size) {
        if (size < size_) size_ = size;
    }
    // Marks the writer failed with a reason, for record writers of the game.
    void Fail(std::string reason);

    bool Failed() const { return failed_; }
    bool Ok() const { return !failed_; }
    const std::string& Error() const;
    ByteView Data() const { return {data_, size_}; }
    size_t Size() const { return size_; }
    void Reset() {
        size_ = 0;
        if (failed_) ClearFailure();
    }

private:
    friend class WireWrite;
    void Reserve(size_t size);
    void PatchOutside();
    void ClearFailure();

    // Most messages fit the writer itself; longer ones move to the heap.
    static constexpr size_t InlineBytes = 128;
    uint8_t* data_ = inline_;
    size_t size_ = 0;
    size_t capacity_ = InlineBytes;
    std::unique_ptr<uint8_t[]> heap_;
    bool failed_ = false;
    std::unique_ptr<std::string> error_;  // only a failed writer holds a reason
    uint8_t inline_[InlineBytes];
};

}  // namespace Engine::Net
