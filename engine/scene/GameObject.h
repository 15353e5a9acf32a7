/*
 * Defines the scene's tree node, which owns its components and children and answers typed lookups
 * over them. Lookups go by dynamic_cast, so asking for a base class or interface also finds
 * derived components. GetComponent keeps its answers per type in found_, and the child and parent
 * searches call it on each object they visit. The list-returning lookups scan components_ afresh
 * each time. Code that changes components_ must also empty found_, or GetComponent would return
 * outdated pointers.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Scene;
class World;

// A named object in a scene with a transform, components and ordered children.
// Create objects with World::CreateGameObject; they are owned by their parent
// or their scene.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Scene* scene() const;
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // A descendant by path, e.g. "Panel/Button".
    GameObject* Find(std::string_view path) const;
    // This object and every descendant, parents before children, in order.
    void ForEachInHierarchy(const std::function<void(GameObject&)>& fn,
                            bool includeInactive = true);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // The object takes ownership in Attach, so the returned pointer is only borrowed. Attach
        // also notifies the World before this returns.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // The first component that is a T. The answer for each type asked is kept
    // until a component is attached to or removed from this object.
    template <class T>
    T* GetComponent() const {
        const size_t slot = TypeSlot<T>();
        // A kept null counts as an answer too, so asking again for a type that is absent costs no
        // second round of casts.
        for (const auto& [asked, found] : found_)
            if (asked == slot) return static_cast<T*>(found);
        T* first = nullptr;
        // Attachment order decides which component wins when several match.
        for (auto& c : components_)
            if ((first = dynamic_cast<T*>(c.get()))) break;
        // The void* is made from a T* and read back only under the same T's slot. This matters
        // with multiple inheritance, where one component can have different addresses as different
        // types.
        found_.emplace_back(slot, first);
        return first;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object hides its whole branch unless includeInactive is set.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        // Depth first: a match deep under the first child comes before one directly on the second.
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // The search starts at this object itself and ignores whether the objects on the way up
        // are active.
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    // These refer to the live lists, so attaching a component or moving a child can invalidate
    // iterators a caller is holding.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

private:
    friend class World;
    friend class Component;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    // A small number for each type asked for by GetComponent.
    static size_t NextTypeSlot();
    template <class T>
    static size_t TypeSlot() {
        // Each T has its own static, numbered on the first request and unchanged for the rest of
        // the run.
        static const size_t slot = NextTypeSlot();
        return slot;
    }
    // The whole recursion appends to one vector, giving an object's own matches first and then
    // each child's branch in sibling order.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren(out, includeInactive);
    }

    World* world_;
    // Set on roots only; a child has null here and finds its scene through its topmost ancestor.
    Scene* scene_ = nullptr;
    // A plain back pointer: the parent owns this object through its children_, so the two must
    // change together.
    GameObject* parent_ = nullptr;
    // Members are destroyed in reverse order, so an object's components go before its children do.
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // GetComponent's answers (type slot, T* as void*); emptied whenever
    // components_ changes.
    mutable std::vector<std::pair<size_t, void*>> found_;
    Transform transform_;
    bool activeSelf_ = true;
    // True only while this object and all its ancestors have activeSelf_ set. It is stored rather
    // than computed, so changes must go through UpdateActiveInHierarchy.
    bool activeInHierarchy_ = false;  // set when placed in a scene
    bool destroyQueued_ = false;
};

// These bodies need the full GameObject, which Component.h only declares before including this
// header at its end.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace Engine
