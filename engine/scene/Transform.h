/*
 * Gives a scene object its place in space, held as a local pose from which world values are
 * derived when asked for. Each Transform is tied to one GameObject, which also answers its
 * hierarchy calls. Code that caches something built from a world pose can save the World's change
 * count and later pass it to ChangedSince to learn whether to rebuild.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent.
class Transform {
public:
    // The owner is held by address, so it must stay in place for as long as this transform is
    // used.
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    // The order of the two calls doesn't matter: each one reads only the parent's pose and writes
    // its own local field.
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    // The axis vectors come from rotation alone, so scale doesn't change their length. Each call
    // walks up the parents; keep the result if it is needed repeatedly.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    // Directions ignore position and scale, unlike TransformPoint, so a direction keeps its
    // length.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(rotation()) * d;
    }

    void LookAt(Vector3 target, Vector3 up = Vector3::up());
    void LookAt(const Transform& target, Vector3 up = Vector3::up()) {
        LookAt(target.position(), up);
    }
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    enum class Space { World, Self };
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void Translate(Vector3 delta, Space space = Space::Self);

    // The World's change count (World::transformChanges) when this transform's
    // local pose or parent last changed; 0 if never. Its world pose is unchanged
    // since count c while neither it nor any ancestor has a stamp above c.
    uint64_t changeStamp() const { return changeStamp_; }
    bool ChangedSince(uint64_t count) const;

private:
    // GameObject carries out SetParent, and a new parent counts as a change, so it needs access to
    // Changed().
    friend class GameObject;
    void Changed();

    GameObject* owner_;
    uint64_t changeStamp_ = 0;
    // The local fields are the whole stored pose. Write them through the setters, or ChangedSince
    // will miss the change.
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
};

}  // namespace Engine
