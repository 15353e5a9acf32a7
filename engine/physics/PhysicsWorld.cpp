#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Collision.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 Vec(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
Quaternion Quat(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Who can touch whom: dynamic bodies touch everything; kinematic bodies touch
// dynamic bodies and triggers; static solids touch dynamic bodies; static
// triggers touch any body.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

// Bullet keeps contact points a hair apart and adds look-ahead points for
// fast bodies; within this gap two shapes count as touching.
constexpr btScalar kTouchSlop = 0.01f;
// Rays and sweeps stay within a range the broadphase handles well.
constexpr float kRayLimit = 1e5f;
constexpr float kMinExtent = 1e-4f;

uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

bool InLayerMask(const Collider& c, int layerMask) {
    int layer = c.gameObject().layer;
    return (static_cast<uint32_t>(layerMask) >> (static_cast<unsigned>(layer) & 31u)) & 1u;
}

// The simulation side of one collider, or of one body with its shape.
struct Entry final : PhysicsBody {
    uint32_t id = 0;  // the collider's; 0 for a body without a shape
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* object = nullptr;  // whose transform it follows or drives
    btDiscreteDynamicsWorld* world = nullptr;
    const Vector3* worldGravity = nullptr;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object_;
    btRigidBody* body = nullptr;  // object_ when this entry is a body
    bool plane = false;
    float characteristicRadius = 0.5f;
    Vector3 offset;  // shape centre in the object's frame, scaled

    // The object's pose as last pushed to or read from the simulation.
    Vector3 lastPosition;
    Quaternion lastRotation;
    Vector3 lastScale{1, 1, 1};
    // The World's transform change count when the pose was taken: while
    // neither the object's transform nor an ancestor changed since, the world
    // pose cannot have changed either.
    uint64_t takenAt = 0;

    bool ChainUnchanged() const { return !object->transform().ChangedSince(takenAt); }
    void TakeChain() { takenAt = object->world().transformChanges(); }

    bool dynamic() const { return body && rigidbody && !rigidbody->isKinematic(); }

    btTransform ShapeTransform(Vector3 pos, Quaternion rot) const {
        return btTransform(Bt(rot), Bt(pos + rot * offset));
    }

    // PhysicsBody
    Vector3 Velocity() const override { return body ? Vec(body->getLinearVelocity()) : Vector3{}; }
    void SetVelocity(Vector3 v) override {
        if (!body) return;
        body->setLinearVelocity(Bt(v));
        if (v.SqrMagnitude() > 0) body->activate(true);
    }
    Vector3 AngularVelocity() const override {
        return body ? Vec(body->getAngularVelocity()) : Vector3{};
    }
    void SetAngularVelocity(Vector3 w) override {
        if (!body) return;
        body->setAngularVelocity(Bt(w));
        if (w.SqrMagnitude() > 0) body->activate(true);
    }
    Vector3 Position() const override {
        if (!body) return {};
        Quaternion rot = Quat(body->getWorldTransform().getRotation());
        return Vec(body->getWorldTransform().getOrigin()) - rot * offset;
    }
    Quaternion Rotation() const override {
        return body ? Quat(body->getWorldTransform().getRotation()) : Quaternion{};
    }
    void AddForce(Vector3 f, ForceMode mode) override {
        if (!dynamic()) return;
        switch (mode) {
            case ForceMode::Force:
                body->applyCentralForce(Bt(f));
                break;
            case ForceMode::Acceleration:
                body->applyCentralForce(Bt(f * rigidbody->mass()));
                break;
            case ForceMode::Impulse:
                body->applyCentralImpulse(Bt(f));
                break;
            case ForceMode::VelocityChange:
                body->setLinearVelocity(body->getLinearVelocity() + Bt(f));
                break;
        }
        if (f.SqrMagnitude() > 0) body->activate(true);
    }
    void AddTorque(Vector3 t, ForceMode mode) override {
        if (!dynamic()) return;
        btVector3 bt = Bt(t);
        switch (mode) {
            case ForceMode::Force:
                body->applyTorque(bt);
                break;
            case ForceMode::Acceleration: {
                const btMatrix3x3& inv = body->getInvInertiaTensorWorld();
                if (std::fabs(inv.determinant()) > 1e-12f) body->applyTorque(inv.inverse() * bt);
                break;
            }
            case ForceMode::Impulse:
                body->applyTorqueImpulse(bt);
                break;
            case ForceMode::VelocityChange:
                body->setAngularVelocity(body->getAngularVelocity() + bt);
                break;
        }
        if (t.SqrMagnitude() > 0) body->activate(true);
    }
    void Sleep() override {
        if (!body) return;
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->clearForces();
        if (body->getActivationState() != DISABLE_DEACTIVATION)
            body->setActivationState(ISLAND_SLEEPING);
    }
    void WakeUp() override {
        if (body) body->activate(true);
    }
    bool IsSleeping() const override {
        return body && body->getActivationState() == ISLAND_SLEEPING;
    }
    void SettingsChanged() override { ApplyBodySettings(); }

    // Takes the rigidbody's settings: remove, change, add back (Bullet's way).
    void ApplyBodySettings() {
        if (!body || !rigidbody) return;
        world->removeRigidBody(body);
        bool kinematic = rigidbody->isKinematic();
        bool solid = collider != nullptr && !plane;
        btScalar mass = kinematic ? 0.f : rigidbody->mass();
        btVector3 inertia(0, 0, 0);
        if (mass > 0 && solid) shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();

        int flags = body->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (!collider || collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
        if (kinematic)
            body->forceActivationState(DISABLE_DEACTIVATION);
        else if (body->getActivationState() == DISABLE_DEACTIVATION)
            body->forceActivationState(ACTIVE_TAG);

        bool gravity = rigidbody->useGravity() && !kinematic;
        body->setFlags(gravity ? body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                               : body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (collider) {
            body->setFriction(collider->friction());
            body->setRestitution(collider->bounciness());
        }
        if (!kinematic && solid &&
            rigidbody->collisionDetectionMode() == CollisionDetectionMode::Continuous) {
            body->setCcdMotionThreshold(characteristicRadius * 0.5f);
            body->setCcdSweptSphereRadius(characteristicRadius * 0.9f);
        } else {
            body->setCcdMotionThreshold(0);
            body->setCcdSweptSphereRadius(0);
        }
        body->setDamping(0, 0);  // drag is applied by the world, per step
        body->setSleepingThresholds(0.1f, 0.1f);

        int group = kinematic ? kKinematicGroup : kDynamicGroup;
        int mask = kinematic ? (kDynamicGroup | kTriggerGroup) : btBroadphaseProxy::AllFilter;
        if (!collider) mask = 0;  // a point mass touches nothing
        world->addRigidBody(body, group, mask);
        body->setGravity(gravity ? Bt(*worldGravity) : btVector3(0, 0, 0));
    }
};

// Bullet's world, except that a body asleep and still is not predicted each
// step: the prediction of a body at rest is its own pose, read nowhere while it
// sleeps, and a body that wakes is predicted afresh from its pose before use.
// Balls played earlier lie asleep on the course for the rest of the game.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // One step. Between shots the course lies asleep for seconds at a time,
    // with at most the next ball held still on the tee (kinematic); Bullet's
    // step then moves, wakes and touches nothing but what is done here: the
    // held ball's velocity from its pose and its bounds, the broadphase's
    // upkeep (balancing its trees, moving still proxies to the fixed set,
    // dropping pairs apart, so later steps find their pairs in the same order)
    // and the held ball's contacts with triggers.
    void Step(btScalar step) {
        switch (Kind()) {
            case StepKind::Full:
                stepSimulation(step, 0, step);
                break;
            case StepKind::AtRest:
                computeOverlappingPairs();
                break;
            case StepKind::HeldStill:
                saveKinematicState(step);
                getDispatchInfo().m_timeStep = step;
                getDispatchInfo().m_stepCount = 0;
                performDiscreteCollisionDetection();
                break;
        }
    }

private:
    enum class StepKind { Full, AtRest, HeldStill };

    StepKind Kind() const {
        if (m_predictiveManifolds.size() != 0 || m_actions.size() != 0 || m_constraints.size() != 0)
            return StepKind::Full;
        // In most steps a ball is on its way.
        for (int i = 0; i < m_nonStaticRigidBodies.size(); i++)
            if (m_nonStaticRigidBodies[i]->isActive() &&
                !m_nonStaticRigidBodies[i]->isKinematicObject())
                return StepKind::Full;
        bool held = false;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
            const btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isKinematicObject()) {
                // Awake, and held where it was: nobody moved it since the last step.
                if (body->isActive()) {
                    if (!(body->getWorldTransform() == body->getInterpolationWorldTransform()))
                        return StepKind::Full;
                    held = true;
                }
            } else if (body->isActive() || !body->getLinearVelocity().isZero() ||
                       !body->getAngularVelocity().isZero()) {
                return StepKind::Full;
            }
            if (!body->getTotalForce().isZero() || !body->getTotalTorque().isZero())
                return StepKind::Full;
        }
        // Nothing else awake (a static that code moved wakes for a step).
        for (int i = 0; i < m_collisionObjects.size(); i++) {
            const btCollisionObject* o = m_collisionObjects[i];
            if (o->isActive() && !o->isKinematicObject()) return StepKind::Full;
        }
        if (!held) return StepKind::AtRest;
        // A held body next to anything but a trigger may wake it or push on it.
        const btBroadphasePairArray& pairs =
            m_broadphasePairCache->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); i++) {
            const auto* a =
                static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            const auto* b =
                static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            if (!a->isActive() && !b->isActive()) continue;
            const btCollisionObject* other = a->isActive() ? b : a;
            if (other->isActive() || !other->isStaticObject() || other->hasContactResponse())
                return StepKind::Full;
        }
        return StepKind::HeldStill;
    }

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject()) continue;
            if (!body->isActive() && body->getLinearVelocity().isZero() &&
                body->getAngularVelocity().isZero())
                continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

struct Touch {
    uint64_t key;
    Entry* a;
    Entry* b;
    btVector3 pointOnA, pointOnB, normalOnB;
};

enum class EventKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

struct ContactEvent {
    EventKind kind;
    Ref<Collider> a, b;
    Vector3 pointOnA, pointOnB;
    Vector3 normalOnB;         // from b towards a
    Vector3 relativeVelocity;  // a's minus b's
};

Entry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr;
}

}  // namespace

// Room for this many contact manifolds and pair algorithms up front (more come
// from the heap): a game has a handful of touching pairs, and Bullet's default
// of 4,096 each costs megabytes of fresh memory for every world made.
static btDefaultCollisionConstructionInfo CollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{CollisionPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<Entry>> entries;
    // The entries that are bodies, in the order they came: the step visits
    // these alone, not every static of the course.
    std::vector<Entry*> bodies;
    std::unordered_map<uint32_t, Collider*> colliders;  // in the world, by id
    uint32_t nextId = 1;
    std::vector<uint64_t> touching;  // pairs that touched after the last step, sorted
    std::vector<Touch> nowScratch;  // room kept for the step's touching pairs
    uint64_t syncedAt = 0;           // the World's transform change count at the last sync
    // Statics woken by a move or a new shape: awake for one step, so they meet
    // sleeping bodies where they are now, then asleep again like every other.
    std::vector<Entry*> woken;

    ~Impl() {
        for (auto& e : entries) world.removeCollisionObject(e->object_.get());
    }

    // Builds the shape of a collider at the object's scale.
    void BuildShape(Entry& e, const Collider* c, Vector3 scale) {
        e.meshArray.reset();
        e.meshVertices.clear();
        e.meshIndices.clear();
        e.plane = false;
        e.offset = {};
        if (!c) {
            e.shape = std::make_unique<btEmptyShape>();
            return;
        }
        Vector3 s = Abs(scale);
        e.offset = Vector3::Scale(c->center(), scale);
        Collider::Shape d = c->GetShape();
        switch (d.kind) {
            case Collider::Shape::Kind::Box: {
                Vector3 h = Vector3::Scale(d.halfExtents, s);
                h = {std::max(h.x, kMinExtent), std::max(h.y, kMinExtent),
                     std::max(h.z, kMinExtent)};
                auto box = std::make_unique<btBoxShape>(Bt(h));
                float smallest = std::min({h.x, h.y, h.z});
                if (smallest < 0.08f) box->setMargin(smallest * 0.5f);
                e.characteristicRadius = smallest;
                e.shape = std::move(box);
                break;
            }
            case Collider::Shape::Kind::Sphere: {
                float r = std::max(d.radius * std::max({s.x, s.y, s.z}), kMinExtent);
                e.characteristicRadius = r;
                e.shape = std::make_unique<btSphereShape>(r);
                break;
            }
            case Collider::Shape::Kind::Plane:
                e.plane = true;
                e.offset = {};
                e.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
                break;
            case Collider::Shape::Kind::Mesh: {
                if (!d.vertices || !d.triangles || d.triangles->empty()) {
                    e.shape = std::make_unique<btEmptyShape>();
                    break;
                }
                for (const Vector3& v : *d.vertices) {
                    Vector3 p = Vector3::Scale(v + c->center(), scale);
                    e.meshVertices.insert(e.meshVertices.end(), {p.x, p.y, p.z});
                }
                e.offset = {};
                e.meshIndices = *d.triangles;
                e.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(e.meshIndices.size() / 3), e.meshIndices.data(),
                    static_cast<int>(3 * sizeof(int)), static_cast<int>(d.vertices->size()),
                    e.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
                e.shape = std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true);
                break;
            }
        }
    }

    void ReadPose(Entry& e) {
        const Transform& t = e.object->transform();
        e.lastPosition = t.position();
        e.lastRotation = t.rotation();
        e.lastScale = t.lossyScale();
        e.TakeChain();
    }

    Entry* AddStatic(Collider& c, uint32_t id) {
        auto owned = std::make_unique<Entry>();
        Entry& e = *owned;
        e.id = id;
        e.collider = &c;
        e.object = &c.gameObject();
        e.world = &world;
        ReadPose(e);
        BuildShape(e, &c, e.lastScale);
        e.object_ = std::make_unique<btCollisionObject>();
        e.object_->setCollisionShape(e.shape.get());
        e.object_->setUserPointer(&e);
        e.object_->setWorldTransform(e.ShapeTransform(e.lastPosition, e.lastRotation));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object_->setCollisionFlags(flags);
        // Statics sleep: a pair whose other side sleeps too is skipped, and
        // their bounds are refreshed only when code moves them (Sync).
        e.object_->forceActivationState(ISLAND_SLEEPING);
        e.object_->setFriction(c.friction());
        e.object_->setRestitution(c.bounciness());
        if (c.isTrigger())
            world.addCollisionObject(e.object_.get(), kTriggerGroup,
                                     kDynamicGroup | kKinematicGroup);
        else
            world.addCollisionObject(e.object_.get(), kStaticGroup, kDynamicGroup);
        entries.push_back(std::move(owned));
        return &e;
    }

    Entry* AddBody(Rigidbody& rb, Collider* c, uint32_t id, const Vector3* gravity,
                   Vector3 velocity, Vector3 angularVelocity) {
        auto owned = std::make_unique<Entry>();
        Entry& e = *owned;
        e.id = id;
        e.collider = c;
        e.rigidbody = &rb;
        e.object = &rb.gameObject();
        e.world = &world;
        e.worldGravity = gravity;
        ReadPose(e);
        BuildShape(e, c, e.lastScale);
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, e.shape.get());
        info.m_startWorldTransform = e.ShapeTransform(e.lastPosition, e.lastRotation);
        auto body = std::make_unique<btRigidBody>(info);
        e.body = body.get();
        e.object_ = std::move(body);
        e.object_->setUserPointer(&e);
        world.addRigidBody(e.body);  // ApplyBodySettings takes it out and puts it back
        e.ApplyBodySettings();
        e.body->setLinearVelocity(Bt(velocity));
        e.body->setAngularVelocity(Bt(angularVelocity));
        entries.push_back(std::move(owned));
        bodies.push_back(&e);
        return &e;
    }

    // A body takes another shape (or none).
    void SetBodyShape(Entry& e, Collider* c, uint32_t id) {
        world.removeRigidBody(e.body);
        e.collider = c;
        e.id = c ? id : 0;
        ReadPose(e);
        BuildShape(e, c, e.lastScale);
        e.body->setCollisionShape(e.shape.get());
        btTransform t = e.ShapeTransform(e.lastPosition, e.lastRotation);
        e.body->setWorldTransform(t);
        e.body->setInterpolationWorldTransform(t);
        world.addRigidBody(e.body);
        e.ApplyBodySettings();
    }

    // A static collider's shape after a size, centre or scale change.
    void RebuildStatic(Entry& e) {
        int group = e.object_->getBroadphaseHandle()->m_collisionFilterGroup;
        int mask = e.object_->getBroadphaseHandle()->m_collisionFilterMask;
        world.removeCollisionObject(e.object_.get());
        ReadPose(e);
        BuildShape(e, e.collider, e.lastScale);
        e.object_->setCollisionShape(e.shape.get());
        e.object_->setWorldTransform(e.ShapeTransform(e.lastPosition, e.lastRotation));
        bool trigger = e.collider->isTrigger();
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object_->setCollisionFlags(flags);
        Wake(e);  // meets sleeping bodies in its new shape
        e.object_->setFriction(e.collider->friction());
        e.object_->setRestitution(e.collider->bounciness());
        group = trigger ? kTriggerGroup : kStaticGroup;
        mask = trigger ? (kDynamicGroup | kKinematicGroup) : kDynamicGroup;
        world.addCollisionObject(e.object_.get(), group, mask);
    }

    void Wake(Entry& e) {
        e.object_->forceActivationState(ACTIVE_TAG);
        if (std::find(woken.begin(), woken.end(), &e) == woken.end()) woken.push_back(&e);
    }

    // After a step: the statics woken for it sleep again.
    void Rest() {
        for (Entry* e : woken) e->object_->forceActivationState(ISLAND_SLEEPING);
        woken.clear();
    }

    void Remove(Entry* e) {
        std::erase(woken, e);
        if (e->body) std::erase(bodies, e);
        world.removeCollisionObject(e->object_.get());
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const auto& p) { return p.get() == e; });
        if (it != entries.end()) {
            std::swap(*it, entries.back());
            entries.pop_back();
        }
    }

    // The pairs of a collider that left the world end without callbacks.
    void Purge(uint32_t id) {
        if (!id) return;
        // What rested on it falls: wake the other side of every pair.
        for (uint64_t k : touching) {
            uint32_t a = static_cast<uint32_t>(k >> 32), b = static_cast<uint32_t>(k);
            if (a != id && b != id) continue;
            auto it = colliders.find(a == id ? b : a);
            if (it == colliders.end()) continue;
            if (auto* e = static_cast<Entry*>(it->second->entry_); e && e->body)
                e->body->activate(true);
        }
        std::erase_if(touching, [id](uint64_t k) {
            return static_cast<uint32_t>(k >> 32) == id || static_cast<uint32_t>(k) == id;
        });
        colliders.erase(id);
    }

    // Pushes transforms that code moved; true when something moved.
    void Sync(Entry& e) {
        if (e.ChainUnchanged()) return;
        const Transform& t = e.object->transform();
        Vector3 pos = t.position();
        Quaternion rot = t.rotation();
        Vector3 scale = t.lossyScale();
        e.TakeChain();
        if (pos == e.lastPosition && rot == e.lastRotation && scale == e.lastScale) return;
        if (!(scale == e.lastScale) && !e.plane) {
            if (e.body)
                SetBodyShape(e, e.collider, e.id);
            else
                RebuildStatic(e);
            return;
        }
        e.lastPosition = pos;
        e.lastRotation = rot;
        btTransform bt = e.ShapeTransform(pos, rot);
        if (e.body) {
            e.body->setWorldTransform(bt);
            if (e.dynamic()) {
                // Code placed a dynamic body: a teleport, not a motion.
                e.body->setInterpolationWorldTransform(bt);
                e.body->activate(true);
            }
        } else {
            e.object_->setWorldTransform(bt);
            world.updateSingleAabb(e.object_.get());
            // A static that moves meets sleeping bodies again (triggers it
            // slides over, what rested on it).
            Wake(e);
        }
    }
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(Bt(gravity_));
    impl_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (none in a normal tear-down) forget it.
    for (auto& e : impl_->entries) {
        if (e->collider) {
            e->collider->physics_ = nullptr;
            e->collider->entry_ = nullptr;
        }
        if (e->rigidbody) {
            e->rigidbody->physics_ = nullptr;
            e->rigidbody->body_ = nullptr;
        }
    }
}

void PhysicsWorld::SetGravity(Vector3 g) {
    gravity_ = g;
    impl_->world.setGravity(Bt(g));
    // Bullet skips sleeping bodies; every dynamic body with gravity takes it.
    for (auto& e : impl_->entries)
        if (e->dynamic() && e->rigidbody->useGravity()) e->body->setGravity(Bt(g));
}

size_t PhysicsWorld::ColliderCount() const {
    return std::count_if(impl_->entries.begin(), impl_->entries.end(),
                         [](const auto& e) { return e->collider != nullptr; });
}

size_t PhysicsWorld::BodyCount() const {
    return std::count_if(impl_->entries.begin(), impl_->entries.end(),
                         [](const auto& e) { return e->body != nullptr; });
}

// ---- membership ----------------------------------------------------------------

namespace {
bool CanCarry(const Collider& c, const Rigidbody& rb) {
    Collider::Shape::Kind k = c.GetShape().kind;
    if (k == Collider::Shape::Kind::Plane) return false;
    if (k == Collider::Shape::Kind::Mesh && !rb.isKinematic()) return false;
    return true;
}
}  // namespace

void PhysicsWorld::Refresh(GameObject& g) {
    Impl& im = *impl_;
    std::vector<Rigidbody*> bodies = g.GetComponents<Rigidbody>();
    std::vector<Collider*> colliders = g.GetComponents<Collider>();
    Rigidbody* rb = nullptr;
    for (Rigidbody* r : bodies)
        if (r->wantsWorld_) {
            rb = r;
            break;
        }
    Collider* bodyCollider = nullptr;
    if (rb)
        for (Collider* c : colliders)
            if (c->wantsWorld_ && CanCarry(*c, *rb)) {
                bodyCollider = c;
                break;
            }
    for (Collider* c : colliders)
        if (c->wantsWorld_ && !c->physicsId_) c->physicsId_ = im.nextId++;

    // Shapes leave the places they no longer have.
    for (Collider* c : colliders) {
        auto* e = static_cast<Entry*>(c->entry_);
        if (!e) continue;
        if (e->rigidbody) {
            if (c != bodyCollider || e->rigidbody != rb) {
                im.SetBodyShape(*e, nullptr, 0);
                c->entry_ = nullptr;
            }
        } else if (!c->wantsWorld_ || c == bodyCollider) {
            im.Remove(e);
            c->entry_ = nullptr;
        }
    }
    // Bodies that left.
    for (Rigidbody* r : bodies)
        if (r != rb && r->body_) {
            auto* e = static_cast<Entry*>(r->body_);
            r->velocity_ = e->Velocity();
            r->angularVelocity_ = e->AngularVelocity();
            im.Remove(e);
            r->body_ = nullptr;
            r->physics_ = nullptr;
        }
    // The body and its shape.
    if (rb) {
        uint32_t id = bodyCollider ? bodyCollider->physicsId_ : 0;
        if (!rb->body_) {
            rb->body_ =
                im.AddBody(*rb, bodyCollider, id, &gravity_, rb->velocity_, rb->angularVelocity_);
            rb->physics_ = this;
        } else if (static_cast<Entry*>(rb->body_)->collider != bodyCollider) {
            im.SetBodyShape(*static_cast<Entry*>(rb->body_), bodyCollider, id);
        }
        if (bodyCollider) bodyCollider->entry_ = static_cast<Entry*>(rb->body_);
    }
    // Every other wanted shape is static.
    for (Collider* c : colliders)
        if (c->wantsWorld_ && !c->entry_) c->entry_ = im.AddStatic(*c, c->physicsId_);
    for (Collider* c : colliders) {
        if (c->wantsWorld_) {
            c->physics_ = this;
            im.colliders[c->physicsId_] = c;
        } else {
            im.Purge(c->physicsId_);
            c->physics_ = nullptr;
        }
    }
}

void PhysicsWorld::ShapeChanged(Collider& c) {
    auto* e = static_cast<Entry*>(c.entry_);
    if (!e) return;
    if (e->body)
        impl_->SetBodyShape(*e, &c, c.physicsId_);
    else
        impl_->RebuildStatic(*e);
}

void PhysicsWorld::Forget(Collider& c) {
    if (auto* e = static_cast<Entry*>(c.entry_)) {
        if (e->body)
            impl_->SetBodyShape(*e, nullptr, 0);
        else
            impl_->Remove(e);
    }
    impl_->Purge(c.physicsId_);
    c.entry_ = nullptr;
    c.physics_ = nullptr;
}

void PhysicsWorld::Forget(Rigidbody& rb) {
    if (auto* e = static_cast<Entry*>(rb.body_)) {
        if (e->collider) {
            impl_->Purge(e->collider->physicsId_);
            e->collider->entry_ = nullptr;
            e->collider->physics_ = nullptr;
        }
        impl_->Remove(e);
    }
    rb.body_ = nullptr;
    rb.physics_ = nullptr;
}

Bounds PhysicsWorld::BoundsOf(const Collider& c) const {
    auto* e = static_cast<Entry*>(c.entry_);
    if (!e) return {};
    btVector3 lo, hi;
    e->shape->getAabb(e->object_->getWorldTransform(), lo, hi);
    Vector3 mn = Vec(lo), mx = Vec(hi);
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
    auto* e = static_cast<Entry*>(c.entry_);
    return e ? e->rigidbody : nullptr;
}

// ---- the step ------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    Impl& im = *impl_;
    // Most steps nothing but the bodies moved, and the bodies were written
    // back by the last step.
    if (world_.transformChanges() == im.syncedAt) return;
    // Sync may rebuild an entry but never adds or removes one, nor moves a transform.
    for (size_t i = 0; i < im.entries.size(); ++i) im.Sync(*im.entries[i]);
    im.syncedAt = world_.transformChanges();
}

namespace {

void Deliver(GameObject& g, const std::function<void(Component&)>& fn) {
    if (!g.activeInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    targets.reserve(g.components().size());
    for (auto& c : g.components()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.Get()) fn(*c);
}

}  // namespace

void PhysicsWorld::FixedStep(float step) {
    Impl& im = *impl_;
    SyncTransforms();

    for (Entry* e : im.bodies) {
        if (!e->dynamic() || !e->body->isActive()) continue;
        float drag = e->rigidbody->drag(), angular = e->rigidbody->angularDrag();
        if (drag > 0)
            e->body->setLinearVelocity(e->body->getLinearVelocity() *
                                       std::max(0.f, 1.f - drag * step));
        if (angular > 0)
            e->body->setAngularVelocity(e->body->getAngularVelocity() *
                                        std::max(0.f, 1.f - angular * step));
    }

    im.world.Step(step);
    im.Rest();

    // Writing the bodies back leaves the simulation in sync unless code moved
    // something after the step's sync, or a body carries children (their
    // shapes move with it).
    bool inSync = world_.transformChanges() == im.syncedAt;
    for (Entry* e : im.bodies) {
        if (!e->dynamic()) continue;
        float maxSpin = e->rigidbody->maxAngularVelocity();
        btVector3 w = e->body->getAngularVelocity();
        if (w.length2() > maxSpin * maxSpin)
            e->body->setAngularVelocity(w * (maxSpin / w.length()));
        if (!e->body->isActive()) continue;
        Transform& t = e->object->transform();
        const btTransform& pose = e->body->getWorldTransform();
        Quaternion rot = Quat(pose.getRotation());
        t.SetPosition(Vec(pose.getOrigin()) - rot * e->offset);
        t.SetRotation(rot);
        e->lastPosition = t.position();
        e->lastRotation = t.rotation();
        e->TakeChain();
        if (e->object->childCount() > 0) inSync = false;
    }
    if (inSync) im.syncedAt = world_.transformChanges();

    // Which pairs touch now.
    std::vector<Touch> now = std::move(im.nowScratch);
    now.clear();
    int manifolds = im.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        if (n == 0) continue;
        Entry* a = EntryOf(m->getBody0());
        Entry* b = EntryOf(m->getBody1());
        if (!a || !b || !a->collider || !b->collider || a == b) continue;
        int best = 0;
        for (int k = 1; k < n; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(best).getDistance())
                best = k;
        const btManifoldPoint& p = m->getContactPoint(best);
        if (p.getDistance() > kTouchSlop) continue;
        now.push_back({PairKey(a->id, b->id), a, b, p.getPositionWorldOnA(),
                       p.getPositionWorldOnB(), p.m_normalWorldOnB});
    }
    std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    now.erase(std::unique(now.begin(), now.end(),
                          [](const Touch& x, const Touch& y) { return x.key == y.key; }),
              now.end());

    // Compare with the previous step.
    std::vector<ContactEvent> events;
    auto began = [&](const Touch& t) {
        bool trigger = t.a->collider->isTrigger() || t.b->collider->isTrigger();
        events.push_back({trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter,
                          t.a->collider, t.b->collider, Vec(t.pointOnA), Vec(t.pointOnB),
                          Vec(t.normalOnB), t.a->Velocity() - t.b->Velocity()});
    };
    auto ended = [&](uint64_t key) {
        auto ia = im.colliders.find(static_cast<uint32_t>(key >> 32));
        auto ib = im.colliders.find(static_cast<uint32_t>(key));
        if (ia == im.colliders.end() || ib == im.colliders.end()) return;
        bool trigger = ia->second->isTrigger() || ib->second->isTrigger();
        events.push_back({trigger ? EventKind::TriggerExit : EventKind::CollisionExit,
                          ia->second,
                          ib->second,
                          {},
                          {},
                          {},
                          {}});
    };
    size_t i = 0, j = 0;
    while (i < now.size() || j < im.touching.size()) {
        if (j == im.touching.size() || (i < now.size() && now[i].key < im.touching[j])) {
            began(now[i++]);
        } else if (i == now.size() || im.touching[j] < now[i].key) {
            ended(im.touching[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    im.touching.clear();
    for (const Touch& t : now) im.touching.push_back(t.key);
    im.nowScratch = std::move(now);

    // Callbacks last: they may move, enable or disable anything.
    for (const ContactEvent& ev : events) {
        Collider* a = ev.a.Get();
        Collider* b = ev.b.Get();
        if (!a || !b) continue;
        switch (ev.kind) {
            case EventKind::TriggerEnter:
                Deliver(a->gameObject(), [&](Component& c) { c.OnTriggerEnter(*b); });
                Deliver(b->gameObject(), [&](Component& c) { c.OnTriggerEnter(*a); });
                break;
            case EventKind::TriggerExit:
                Deliver(a->gameObject(), [&](Component& c) { c.OnTriggerExit(*b); });
                Deliver(b->gameObject(), [&](Component& c) { c.OnTriggerExit(*a); });
                break;
            case EventKind::CollisionEnter:
            case EventKind::CollisionExit: {
                bool enter = ev.kind == EventKind::CollisionEnter;
                Collision forA{&b->gameObject(),      b,           b->gameObject().tag,
                               b->gameObject().layer, ev.pointOnB, ev.normalOnB,
                               ev.relativeVelocity};
                Collision forB{&a->gameObject(),      a,           a->gameObject().tag,
                               a->gameObject().layer, ev.pointOnA, -ev.normalOnB,
                               -ev.relativeVelocity};
                Deliver(a->gameObject(), [&](Component& c) {
                    enter ? c.OnCollisionEnter(forA) : c.OnCollisionExit(forA);
                });
                Deliver(b->gameObject(), [&](Component& c) {
                    enter ? c.OnCollisionEnter(forB) : c.OnCollisionExit(forB);
                });
                break;
            }
        }
    }
}

// ---- queries -------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    SyncTransforms();
    float length = std::min(maxDistance, kRayLimit);
    btVector3 from = Bt(origin), to = Bt(origin + dir * length);

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& f, const btVector3& t) : ClosestRayResultCallback(f, t) {}
        int mask = -1;
        bool withTriggers = true;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            Entry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!e || !e->collider) return false;
            if (!withTriggers && e->collider->isTrigger()) return false;
            return InLayerMask(*e->collider, mask);
        }
    } cb(from, to);
    cb.mask = layerMask;
    cb.withTriggers = triggers == QueryTriggerInteraction::Collide;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    Entry* e = EntryOf(cb.m_collisionObject);
    hit.collider = e->collider;
    hit.layer = e->collider->gameObject().layer;
    hit.point = Vec(cb.m_hitPointWorld);
    hit.normal = Vec(cb.m_hitNormalWorld).Normalized();
    hit.distance = length * static_cast<float>(cb.m_closestHitFraction);
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents,
                                                Quaternion orientation, int layerMask,
                                                QueryTriggerInteraction triggers) {
    SyncTransforms();
    Vector3 h = Abs(halfExtents);
    h = {std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)};
    btBoxShape box(Bt(h));
    float smallest = std::min({h.x, h.y, h.z});
    if (smallest < 0.08f) box.setMargin(smallest * 0.5f);
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(Bt(orientation.Normalized()), Bt(center)));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        int mask = -1;
        bool withTriggers = true;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            Entry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!e || !e->collider) return false;
            if (!withTriggers && e->collider->isTrigger()) return false;
            return InLayerMask(*e->collider, mask);
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            const btCollisionObject* other = w0->getCollisionObject() == probe
                                                 ? w1->getCollisionObject()
                                                 : w0->getCollisionObject();
            Entry* e = EntryOf(other);
            if (e && e->collider &&
                std::find(found.begin(), found.end(), e->collider) == found.end())
                found.push_back(e->collider);
            return 0;
        }
    } cb;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.withTriggers = triggers == QueryTriggerInteraction::Collide;
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

}  // namespace Engine
