#pragma once
#include <tuple>
#include <type_traits>
#include <utility>

namespace Engine {

// The fields the scene sets on a component, as member pointers: what a copy
// made by Instantiate takes over from its template, while every other field
// starts as a new component's does. A class lists its own fields after its
// base class's list:
//
//   static constexpr auto kSceneFields = Engine::SceneFields<Golfer>(&Golfer::golfBallPrefab);
//   static constexpr auto kSceneFields =
//       Engine::SceneFields<AIGolfer>(Golfer::kSceneFields, &AIGolfer::targetRotSpeed);
//
// A copy that needs more than its fields assigned (dropping runtime parts of a
// copied list, say) adds `void FinishClone(const T& original)`.
template <class Owner, class Tuple>
struct SceneFieldList {
    using OwnerType = Owner;
    Tuple fields;
};

namespace Detail {
template <class M>
constexpr auto SceneFieldTuple(M member) {
    static_assert(std::is_member_object_pointer_v<M>, "a scene field is a data member");
    return std::make_tuple(member);
}
template <class Owner, class Tuple>
constexpr Tuple SceneFieldTuple(const SceneFieldList<Owner, Tuple>& base) {
    return base.fields;
}
}  // namespace Detail

template <class Owner, class... F>
constexpr auto SceneFields(F... fields) {
    auto all = std::tuple_cat(Detail::SceneFieldTuple(fields)...);
    return SceneFieldList<Owner, decltype(all)>{all};
}

// T lists its own scene fields (not only through a base class).
template <class T>
concept OwnsSceneFields = requires {
    typename std::remove_cvref_t<decltype(T::kSceneFields)>::OwnerType;
}
&&std::is_same_v<typename std::remove_cvref_t<decltype(T::kSceneFields)>::OwnerType, T>;

// Assigns the listed fields of `from` to `to`, then runs T's FinishClone.
template <class T>
void CopySceneFields(T& to, const T& from) {
    std::apply([&](auto... field) { ((to.*field = from.*field), ...); }, T::kSceneFields.fields);
    if constexpr (requires { to.FinishClone(from); }) to.FinishClone(from);
}

}  // namespace Engine
