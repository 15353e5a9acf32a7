#pragma once
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

namespace Engine::Net {

// A record that travels field by field: it writes itself and reads itself back.
// Read failures are left on the reader; the record's fields are then not used.
template <class T>
concept NetRecord = requires(const T& c, T& m, NetworkWriter& w, NetworkReader& r) {
    c.Serialize(w);
    m.Deserialize(r);
};

// How one argument type of a command or remote call travels.
template <class T, class = void>
struct ArgCodec;

template <>
struct ArgCodec<bool> {
    static void Write(NetworkWriter& w, bool v) { w.WriteBool(v); }
    static bool Read(NetworkReader& r) { return r.ReadBool(); }
};
template <>
struct ArgCodec<int> {
    static void Write(NetworkWriter& w, int v) { w.WriteInt(v); }
    static int Read(NetworkReader& r) { return r.ReadInt(); }
};
template <>
struct ArgCodec<uint32_t> {
    static void Write(NetworkWriter& w, uint32_t v) { w.WritePackedUInt32(v); }
    static uint32_t Read(NetworkReader& r) { return r.ReadPackedUInt32(); }
};
template <>
struct ArgCodec<float> {
    static void Write(NetworkWriter& w, float v) { w.WriteFloat(v); }
    static float Read(NetworkReader& r) { return r.ReadFloat(); }
};
template <>
struct ArgCodec<std::string> {
    static void Write(NetworkWriter& w, const std::string& v) { w.WriteString(v); }
    static std::string Read(NetworkReader& r) { return r.ReadString(); }
};
template <>
struct ArgCodec<std::vector<std::string>> {
    static void Write(NetworkWriter& w, const std::vector<std::string>& v) {
        w.WriteStringArray(v);
    }
    static std::vector<std::string> Read(NetworkReader& r) { return r.ReadStringArray(); }
};
template <>
struct ArgCodec<Vector2> {
    static void Write(NetworkWriter& w, Vector2 v) { w.WriteVector2(v); }
    static Vector2 Read(NetworkReader& r) { return r.ReadVector2(); }
};
template <>
struct ArgCodec<Vector3> {
    static void Write(NetworkWriter& w, Vector3 v) { w.WriteVector3(v); }
    static Vector3 Read(NetworkReader& r) { return r.ReadVector3(); }
};
template <>
struct ArgCodec<Quaternion> {
    static void Write(NetworkWriter& w, Quaternion v) { w.WriteQuaternion(v); }
    static Quaternion Read(NetworkReader& r) { return r.ReadQuaternion(); }
};
// Enumerations travel as 32-bit little-endian ints.
template <class E>
struct ArgCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Write(NetworkWriter& w, E v) { w.WriteEnum(v); }
    static E Read(NetworkReader& r) { return r.ReadEnum<E>(); }
};
template <class T>
struct ArgCodec<T, std::enable_if_t<NetRecord<T>>> {
    static void Write(NetworkWriter& w, const T& v) { v.Serialize(w); }
    static T Read(NetworkReader& r) {
        T v{};
        v.Deserialize(r);
        return v;
    }
};

// Writes and reads a whole argument list in declared order.
template <class... Args>
struct ArgList {
    using Tuple = std::tuple<std::decay_t<Args>...>;

    static void Write(NetworkWriter& w, const std::decay_t<Args>&... args) {
        (ArgCodec<std::decay_t<Args>>::Write(w, args), ...);
    }
    // Reads every argument; the result is only meaningful when the reader is
    // still Ok() and at its end afterwards.
    static Tuple Read(NetworkReader& r) {
        // Braced initialisation keeps the reads in declared order.
        return Tuple{ArgCodec<std::decay_t<Args>>::Read(r)...};
    }
};

}  // namespace Engine::Net
