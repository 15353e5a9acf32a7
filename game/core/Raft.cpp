/*
 * Measures a raft by its collider's bounds and tests it against other rafts or a bare x position.
 */
#include "game/core/Raft.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void Raft::Awake() {
    if (!m_collider) m_collider = GetComponent<Engine::Collider>();
}

Engine::Vector3 Raft::ColliderSize() const {
    return m_collider ? m_collider->bounds().size() : Engine::Vector3::zero();
}

bool Raft::IsOverlap() const {
    const Engine::Transform& t = transform();
    // OverlapBox takes half extents, hence the 0.5; the raft's own collider is skipped below.
    for (Engine::Collider* c : Engine::Physics::OverlapBox(t.position(), ColliderSize() * 0.5f,
                                                           t.rotation(), m_LayerMask))
        if (c != m_collider.Get() && c->CompareTag("Raft")) return true;
    return false;
}

bool Raft::IsOverlap(float positionX) const {
    // With centre 10 and width 4, 13 overlaps but 14 does not.
    return std::fabs(positionX - transform().position().x) < ColliderSize().x;
}
