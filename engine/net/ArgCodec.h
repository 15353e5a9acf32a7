#pragma once
#include <tuple>
#include <type_traits>

#include "engine/net/WireStream.h"

namespace Engine::Net {

// How one argument type of a command or remote call (or a synchronised
// variable) travels: by the wire streams' encoding of its type.
template <class T>
struct ArgCodec {
    static void Write(NetworkWriter& w, const T& v) { WireWrite{w}(v); }
    static T Read(NetworkReader& r) {
        T v{};
        WireRead{r}(v);
        return v;
    }
};

// Writes and reads a whole argument list in declared order, as one run when
// every argument is fixed-width.
template <class... Args>
struct ArgList {
    using Tuple = std::tuple<std::decay_t<Args>...>;

    static void Write(NetworkWriter& w, const std::decay_t<Args>&... args) {
        WireWrite{w}(args...);
    }
    // Reads every argument; the result is only meaningful when the reader is
    // still Ok() and at its end afterwards.
    static Tuple Read(NetworkReader& r) {
        Tuple t;
        std::apply([&](auto&... a) { WireRead{r}(a...); }, t);
        return t;
    }
};

}  // namespace Engine::Net
