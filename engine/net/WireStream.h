#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/WireBytes.h"

namespace Engine::Net {

// A wire record lists its fields once, in wire order, and the same list is run
// against a writing, a reading and a measuring stream, so writer and reader
// cannot drift apart:
//
//   template <class S>
//   constexpr void Wire(S& s) {
//       s(flightType, isPerfect, velocityX, velocityY);  // one fixed-width run
//       s(itemId);                                        // a string, on its own
//   }
//
// Each call of the stream is a run: when every value in it is fixed-width the
// run is written or read with one room check, else value by value. How a C++
// type travels: bool 1 byte (0 or 1), float 4, enums as int32, Vector2/3 and
// Quaternion as 2/3/4 floats, int and uint32_t packed, strings and string
// arrays with a 16-bit count, nested records by their own list.
class WireWrite;
class WireRead;
class WireMeasure;

template <class T>
concept WireRecord = requires(T& t, WireMeasure& m) { t.Wire(m); };

// A record that writes and reads itself by hand (kept for tests' own records).
template <class T>
concept NetRecord = requires(const T& c, T& m, NetworkWriter& w, NetworkReader& r) {
    c.Serialize(w);
    m.Deserialize(r);
};

// Writes runs at a cursor of its own, so the position stays in a register
// while a message is built; the writer's size is brought up to date when the
// stream ends (use the writer itself only after that).
class WireWrite {
public:
    explicit WireWrite(NetworkWriter& w)
        : w_(w), at_(w.data_ + w.size_), end_(w.data_ + w.capacity_) {}
    ~WireWrite() { Store(); }
    WireWrite(const WireWrite&) = delete;
    WireWrite& operator=(const WireWrite&) = delete;

    template <class... T>
    void operator()(const T&... v) {
        if constexpr (sizeof...(T) > 1 && (FixedWireType<T> && ...)) {
            uint8_t* p = Room((size_t{0} + ... + FixedWire<T>::size));
            ((FixedWire<T>::Put(p, v), p += FixedWire<T>::size), ...);
        } else {
            (One(v), ...);
        }
    }
    // Bytes written so far by this stream and before it.
    size_t Size() const { return static_cast<size_t>(at_ - w_.data_); }

private:
    uint8_t* Room(size_t n) {
        if (static_cast<size_t>(end_ - at_) < n) [[unlikely]]
            Grow(n);
        uint8_t* p = at_;
        at_ += n;
        return p;
    }
    void Grow(size_t n) {
        Store();
        w_.Reserve(w_.size_ + n);
        Load();
    }
    void Store() { w_.size_ = static_cast<size_t>(at_ - w_.data_); }
    void Load() {
        at_ = w_.data_ + w_.size_;
        end_ = w_.data_ + w_.capacity_;
    }
    // Values with checks of their own go through the writer.
    template <class F>
    void ThroughWriter(F&& f) {
        Store();
        f(w_);
        Load();
    }

    template <class T>
    void One(const T& v) {
        if constexpr (FixedWireType<T>) {
            FixedWire<T>::Put(Room(FixedWire<T>::size), v);
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, uint32_t>) {
            uint8_t* p = Room(WireBytes::MaxPackedSize);
            at_ = p + WireBytes::PutPacked(p, static_cast<uint32_t>(v));
        } else if constexpr (std::is_same_v<T, std::string>) {
            ThroughWriter([&](NetworkWriter& w) { w.WriteString(v); });
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            ThroughWriter([&](NetworkWriter& w) { w.WriteStringArray(v); });
        } else if constexpr (WireRecord<T>) {
            // The field list only reads the fields when it runs against a writer.
            const_cast<T&>(v).Wire(*this);
        } else {
            static_assert(NetRecord<T>, "no wire encoding for this type");
            ThroughWriter([&](NetworkWriter& w) { v.Serialize(w); });
        }
    }

    NetworkWriter& w_;
    uint8_t* at_;
    uint8_t* end_;
};

// Reads runs at a cursor of its own (the reader's position is brought up to
// date when the stream ends). On a short or refused run the reader fails, and
// the values are not to be used.
class WireRead {
public:
    explicit WireRead(NetworkReader& r)
        : r_(r), at_(r.data_ + r.position_), end_(r.failed_ ? at_ : r.data_ + r.size_) {}
    ~WireRead() { Store(); }
    WireRead(const WireRead&) = delete;
    WireRead& operator=(const WireRead&) = delete;

    template <class... T>
    void operator()(T&... v) {
        if constexpr (sizeof...(T) > 1 && (FixedWireType<T> && ...)) {
            const uint8_t* p = Take((size_t{0} + ... + FixedWire<T>::size), "record");
            if (!p) return;
            ((Get(p, v), p += FixedWire<T>::size), ...);
        } else {
            (One(v), ...);
        }
    }

private:
    const uint8_t* Take(size_t n, const char* what) {
        if (static_cast<size_t>(end_ - at_) < n) [[unlikely]]
            return Short(n, what);
        const uint8_t* p = at_;
        at_ += n;
        return p;
    }
    const uint8_t* Short(size_t n, const char* what) {
        ThroughReader([&](NetworkReader& r) { r.Take(n, what); });
        return nullptr;
    }
    void Store() { r_.position_ = static_cast<size_t>(at_ - r_.data_); }
    void Load() {
        at_ = r_.data_ + r_.position_;
        end_ = r_.failed_ ? at_ : r_.data_ + r_.size_;
    }
    template <class F>
    void ThroughReader(F&& f) {
        Store();
        f(r_);
        Load();
    }

    template <class T>
    void Get(const uint8_t* p, T& v) {
        if (FixedWire<T>::Get(p, v)) [[likely]]
            return;
        if constexpr (requires { FixedWire<T>::Refusal(p); })
            ThroughReader([&](NetworkReader& r) { r.Fail(FixedWire<T>::Refusal(p)); });
    }

    template <class T>
    void One(T& v) {
        if constexpr (FixedWireType<T>) {
            if (const uint8_t* p = Take(FixedWire<T>::size, FixedWire<T>::what)) Get(p, v);
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, uint32_t>) {
            size_t n = at_ < end_ ? WireBytes::PackedSizeFromLead(*at_) : 0;
            if (n == 0 || n > static_cast<size_t>(end_ - at_)) [[unlikely]] {
                ThroughReader([&](NetworkReader& r) { v = static_cast<T>(r.ReadPackedUInt32()); });
                return;
            }
            v = static_cast<T>(WireBytes::GetPacked(at_));
            at_ += n;
        } else if constexpr (std::is_same_v<T, std::string>) {
            ThroughReader([&](NetworkReader& r) { v = r.ReadString(); });
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            ThroughReader([&](NetworkReader& r) { v = r.ReadStringArray(); });
        } else if constexpr (WireRecord<T>) {
            v.Wire(*this);
        } else {
            static_assert(NetRecord<T>, "no wire encoding for this type");
            ThroughReader([&](NetworkReader& r) { v.Deserialize(r); });
        }
    }

    NetworkReader& r_;
    const uint8_t* at_;
    const uint8_t* end_;
};

// Bytes of a record that writes itself. Out of the constexpr measure below:
// clang allows no writer (not a literal type) inside a constexpr function.
template <class T>
size_t SerializedWireSize(const T& v) {
    NetworkWriter w;
    v.Serialize(w);
    return w.Size();
}

// Counts the bytes a record takes on the wire.
class WireMeasure {
public:
    template <class... T>
    constexpr void operator()(const T&... v) {
        (One(v), ...);
    }
    constexpr size_t Bytes() const { return bytes_; }

private:
    template <class T>
    constexpr void One(const T& v) {
        if constexpr (FixedWireType<T>) {
            bytes_ += FixedWire<T>::size;
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, uint32_t>) {
            bytes_ += WireBytes::PackedSize(static_cast<uint32_t>(v));
        } else if constexpr (std::is_same_v<T, std::string>) {
            bytes_ += 2 + v.size();
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            bytes_ += 2;
            for (const auto& s : v) bytes_ += 2 + s.size();
        } else if constexpr (WireRecord<T>) {
            const_cast<T&>(v).Wire(*this);
        } else {
            static_assert(NetRecord<T>, "no wire encoding for this type");
            bytes_ += SerializedWireSize(v);
        }
    }

    size_t bytes_ = 0;
};

// Bytes `record` takes on the wire (a constant for records of fixed-width fields).
template <class T>
constexpr size_t WireSize(const T& record) {
    WireMeasure m;
    m(record);
    return m.Bytes();
}

// Adds up a record's fixed-width fields and notes any other kind of field
// (a packed integer, a string, a record that writes itself).
class WireFixedMeasure {
public:
    template <class... T>
    constexpr void operator()(const T&... v) {
        (One(v), ...);
    }
    size_t bytes = 0;
    bool variable = false;

private:
    template <class T>
    constexpr void One(const T& v) {
        if constexpr (FixedWireType<T>)
            bytes += FixedWire<T>::size;
        else if constexpr (WireRecord<T>)
            const_cast<T&>(v).Wire(*this);
        else
            variable = true;
    }
};

template <class T>
constexpr size_t MeasureFixedRecord() {
    T record{};
    WireFixedMeasure m;
    record.Wire(m);
    return m.variable ? 0 : m.bytes;
}
// A record whose field list can be measured at compile time.
template <class T>
concept ConstantWireRecord = WireRecord<T> && std::is_default_constructible_v<T> &&
                             requires { typename std::integral_constant<size_t, MeasureFixedRecord<T>()>; };

// Bytes of a value that always takes the same room (a fixed-width value, or a
// record of nothing else); 0 for any other.
template <class T>
consteval size_t FixedRunBytes() {
    if constexpr (FixedWireType<T>)
        return FixedWire<T>::size;
    else if constexpr (ConstantWireRecord<T>)
        return MeasureFixedRecord<T>();
    else
        return 0;
}

// Fills in values of FixedRunBytes at a cursor whose room is already checked.
class WirePut {
public:
    explicit WirePut(uint8_t* at) : at_(at) {}
    template <class... T>
    void operator()(const T&... v) {
        (One(v), ...);
    }
    uint8_t* End() const { return at_; }

private:
    template <class T>
    void One(const T& v) {
        static_assert(FixedRunBytes<T>() > 0);
        if constexpr (FixedWireType<T>) {
            FixedWire<T>::Put(at_, v);
            at_ += FixedWire<T>::size;
        } else {
            const_cast<T&>(v).Wire(*this);
        }
    }

    uint8_t* at_;
};

// Gives a record with a field list the Serialize/Deserialize pair its callers use.
template <class T>
struct WireFields {
    void Serialize(NetworkWriter& w) const { WireWrite{w}(static_cast<const T&>(*this)); }
    void Deserialize(NetworkReader& r) { WireRead{r}(static_cast<T&>(*this)); }
    bool operator==(const WireFields&) const = default;
};

}  // namespace Engine::Net
