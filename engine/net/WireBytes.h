#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/core/Math.h"

namespace Engine::Net {

// The byte layout of the protocol's primitives, with no bounds checks: the
// writer and reader check room once for a whole run of fixed-width values and
// then fill or take the bytes through these.
namespace WireBytes {

// Little-endian on the wire; on a little-endian device each value is one
// plain load or store.
inline void PutU16(uint8_t* p, uint16_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 2);
    } else {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
}
inline void PutU32(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 4);
    } else {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = static_cast<uint8_t>(v >> 24);
    }
}
inline uint16_t GetU16(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else {
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
}
inline uint32_t GetU32(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    } else {
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
}
inline void PutF32(uint8_t* p, float v) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(p, bits);
}
inline float GetF32(const uint8_t* p) {
    uint32_t bits = GetU32(p);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Packed unsigned integers take 1 to 5 bytes: small values are cheap, every
// 32-bit value fits.
constexpr size_t PackedSize(uint32_t v) {
    return v <= 240 ? 1 : v <= 2287 ? 2 : v <= 67823 ? 3 : v < (1u << 24) ? 4 : 5;
}
constexpr size_t MaxPackedSize = 5;
// Writes PackedSize(v) bytes (room for MaxPackedSize) and returns how many.
inline size_t PutPacked(uint8_t* p, uint32_t v) {
    if (v <= 240) {
        p[0] = static_cast<uint8_t>(v);
        return 1;
    }
    if (v <= 2287) {
        p[0] = static_cast<uint8_t>((v - 240) / 256 + 241);
        p[1] = static_cast<uint8_t>((v - 240) % 256);
        return 2;
    }
    if (v <= 67823) {
        p[0] = 249;
        p[1] = static_cast<uint8_t>((v - 2288) / 256);
        p[2] = static_cast<uint8_t>((v - 2288) % 256);
        return 3;
    }
    if (v < (1u << 24)) {
        p[0] = 250;
        p[1] = static_cast<uint8_t>(v);
        p[2] = static_cast<uint8_t>(v >> 8);
        p[3] = static_cast<uint8_t>(v >> 16);
        return 4;
    }
    p[0] = 251;
    PutU32(p + 1, v);
    return 5;
}
// Bytes of the packed integer a lead byte introduces; 0 for the 64-bit leads
// (252 and above), which a 32-bit field never carries.
constexpr size_t PackedSizeFromLead(uint8_t a0) {
    return a0 <= 240 ? 1 : a0 <= 248 ? 2 : a0 == 249 ? 3 : a0 == 250 ? 4 : a0 == 251 ? 5 : 0;
}
// Decodes PackedSizeFromLead(p[0]) bytes (a valid lead only).
inline uint32_t GetPacked(const uint8_t* p) {
    uint8_t a0 = p[0];
    if (a0 <= 240) return a0;
    if (a0 <= 248) return 240 + 256 * (a0 - 241u) + p[1];
    if (a0 == 249) return 2288 + 256u * p[1] + p[2];
    if (a0 == 250) return p[1] | (p[2] << 8) | (static_cast<uint32_t>(p[3]) << 16);
    return GetU32(p + 1);
}

}  // namespace WireBytes

// The fixed-width encodings, by C++ type: `size` bytes, known at compile time.
// A type without one (packed integers, strings, records) has size 0.
template <class T, class = void>
struct FixedWire {
    static constexpr size_t size = 0;
};
template <>
struct FixedWire<bool> {
    static constexpr size_t size = 1;
    static constexpr const char* what = "flag";
    static void Put(uint8_t* p, bool v) { p[0] = v ? 1 : 0; }
    // A flag byte is 0 or 1; anything else refuses the message.
    static bool Get(const uint8_t* p, bool& v) {
        v = p[0] == 1;
        return p[0] <= 1;
    }
    static std::string Refusal(const uint8_t* p) {
        return "flag byte " + std::to_string(p[0]) + " is neither 0 nor 1";
    }
};
template <>
struct FixedWire<uint8_t> {
    static constexpr size_t size = 1;
    static constexpr const char* what = "byte";
    static void Put(uint8_t* p, uint8_t v) { p[0] = v; }
    static bool Get(const uint8_t* p, uint8_t& v) { return v = p[0], true; }
};
template <>
struct FixedWire<uint16_t> {
    static constexpr size_t size = 2;
    static constexpr const char* what = "16-bit value";
    static void Put(uint8_t* p, uint16_t v) { WireBytes::PutU16(p, v); }
    static bool Get(const uint8_t* p, uint16_t& v) { return v = WireBytes::GetU16(p), true; }
};
template <>
struct FixedWire<float> {
    static constexpr size_t size = 4;
    static constexpr const char* what = "32-bit value";
    static void Put(uint8_t* p, float v) { WireBytes::PutF32(p, v); }
    static bool Get(const uint8_t* p, float& v) { return v = WireBytes::GetF32(p), true; }
};
// Enumerations travel as 32-bit little-endian ints.
template <class E>
struct FixedWire<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr size_t size = 4;
    static constexpr const char* what = "32-bit value";
    static void Put(uint8_t* p, E v) {
        WireBytes::PutU32(p, static_cast<uint32_t>(static_cast<int32_t>(v)));
    }
    static bool Get(const uint8_t* p, E& v) {
        return v = static_cast<E>(static_cast<int32_t>(WireBytes::GetU32(p))), true;
    }
};
// Vectors and rotations travel as their float components in order.
template <class T, auto... Parts>
struct FloatPartsWire {
    static constexpr size_t size = 4 * sizeof...(Parts);
    static void Put(uint8_t* p, const T& v) {
        size_t i = 0;
        (WireBytes::PutF32(p + 4 * i++, v.*Parts), ...);
    }
    static bool Get(const uint8_t* p, T& v) {
        size_t i = 0;
        ((v.*Parts = WireBytes::GetF32(p + 4 * i++)), ...);
        return true;
    }
};
template <>
struct FixedWire<Vector2> : FloatPartsWire<Vector2, &Vector2::x, &Vector2::y> {
    static constexpr const char* what = "vector";
};
template <>
struct FixedWire<Vector3> : FloatPartsWire<Vector3, &Vector3::x, &Vector3::y, &Vector3::z> {
    static constexpr const char* what = "vector";
};
template <>
struct FixedWire<Quaternion>
    : FloatPartsWire<Quaternion, &Quaternion::x, &Quaternion::y, &Quaternion::z, &Quaternion::w> {
    static constexpr const char* what = "rotation";
};

template <class T>
concept FixedWireType = FixedWire<T>::size >
0;

}  // namespace Engine::Net
