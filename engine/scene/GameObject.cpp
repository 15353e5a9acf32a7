/*
 * Keeps the object tree, the active state derived from it and the component list in step, and
 * tells the World about each change. Ownership moves with the tree: an object sits in its parent's
 * children_ or, as a root, in its scene's roots_. SetActive and SetParent both end in
 * UpdateActiveInHierarchy, which carries a changed state down to the descendants.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <atomic>

#include "engine/scene/World.h"

namespace Engine {

GameObject::GameObject(World& world, std::string n)
    : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

// Atomic, so two types first asked for on different threads still get different numbers.
size_t GameObject::NextTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// Only a root stores its scene; SetParent clears scene_ on a child, so the answer comes from the
// top of the chain.
Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // A root has no parent to ask, so being in a scene stands in for an active parent.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene() != nullptr);
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    // An object with activeSelf_ true under an inactive parent stays inactive. Its own flag is
    // left alone, so it becomes active again together with the parent.
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) {
        // Nothing changes below either, unless this object was never placed.
        return;
    }
    activeInHierarchy_ = now;
    world_->StructureChanged();
    if (now)
        world_->ObjectActivated(*this);
    else
        world_->ObjectDeactivated(*this);
    // This object's flag is set and the World told before any child is visited. Indexing stays
    // valid if children_ grows during the walk, where an iterator might not.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Walks up from the new parent; meeting this object there means the move would close a loop
    // and cut the branch off from its scene.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            world_->log.Warning("SetParent: an object cannot become its own descendant");
            return;
        }
    // The pose and the scene are read while the old parent is still in place, because detaching
    // loses both.
    Vector3 pos = transform_.position();
    Quaternion rot = transform_.rotation();
    Vector3 scale = transform_.lossyScale();
    Scene* targetScene = newParent ? nullptr : scene();
    std::unique_ptr<GameObject> self = world_->Detach(this);
    if (!self) return;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        parent_ = newParent;
        scene_ = nullptr;
    } else {
        // An object taken out of its parent becomes a root of the scene it was already in; the
        // active scene is used only if it had none.
        Scene* s = targetScene ? targetScene : &world_->activeScene();
        s->roots_.push_back(std::move(self));
        parent_ = nullptr;
        scene_ = s;
    }
    transform_.Changed();
    world_->StructureChanged();
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        Vector3 ps = parent_ ? parent_->transform_.lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
        // Each axis is divided by the new parent's scale: a world scale of 6 under a parent of 2
        // gives a local 3. A zero parent axis keeps the undivided value.
        transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index].get();
}

int GameObject::GetSiblingIndex() const {
    // With neither parent nor scene, children_ merely serves as a list that cannot contain this
    // object, so the result is 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto item = std::move((*list)[from]);
    list->erase(list->begin() + from);
    // The index counts after the removal: moving A from 0 to 2 in A B C D leaves B C D, then gives
    // B C A D.
    list->insert(list->begin() + to, std::move(item));
    world_->StructureChanged();
}

// Each part matches the first direct child of that name, active or not, and the search never backs
// up to try a later namesake. An empty path returns this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

void GameObject::ForEachInHierarchy(const std::function<void(GameObject&)>& fn,
                                    bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    fn(*this);
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->ForEachInHierarchy(fn, includeInactive);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // A kept answer, even a null one, may be outdated by the new component. It is dropped before
    // the World is told, so lookups made from there see the component.
    found_.clear();
    world_->Registered(ref);
    world_->StructureChanged();
    world_->OnComponentAttached(ref);
}

}  // namespace Engine
