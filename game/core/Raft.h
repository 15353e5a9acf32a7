#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Collider;
}

// One raft drifting across the river. Rafts carry the tag "Raft"; the
// overlap test looks for other rafts on the layers of m_LayerMask.
class Raft : public Engine::Cloneable<Raft> {
public:
    Raft() = default;

    int m_LayerMask = 0;
    Engine::Ref<Engine::Collider> m_collider;

    void Awake() override;

    // The size of the collider's world box (zero while the raft is off the water).
    Engine::Vector3 ColliderSize() const;
    // True when another raft touches or overlaps this one's box.
    bool IsOverlap() const;
    // True when positionX is closer to this raft's centre than its full width.
    bool IsOverlap(float positionX) const;

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<Raft>(&Raft::m_LayerMask);
};
