#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace bb {
using namespace physics;

namespace {

std::vector<std::unique_ptr<PhysicsWorld>>& Worlds() {
    static std::vector<std::unique_ptr<PhysicsWorld>> worlds;
    return worlds;
}

// Most objects with colliders are roots; their world pose is their local one, already at hand.
Pose PoseOf(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    return {t.position(), t.rotation(), t.lossyScale()};
}
Vector3 ScaleOf(const Transform& t) {
    return t.parent() ? t.lossyScale() : t.localScale();
}

// Where a collider's shape sits: its object's pose moved by the scaled centre. A character
// controller's capsule stays upright whatever way its object faces.
btTransform FrameOf(const Collider& c, const Pose& pose) {
    const Quaternion q = c.IsController() ? Quaternion(1, 0, 0, 0) : pose.rotation;
    return ToBt(pose.position + pose.rotation * (c.Centre() * pose.scale), q);
}

bool Close(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return glm::dot(d, d) <= 1e-10f * (1 + glm::dot(a, a));
}
bool Close(const Quaternion& a, const Quaternion& b) {
    return std::fabs(glm::dot(a, b)) >= 1 - 1e-7f;
}
bool Close(const btTransform& a, const btTransform& b) {
    return Close(FromBt(a.getOrigin()), FromBt(b.getOrigin())) &&
           Close(FromBt(a.getRotation()), FromBt(b.getRotation()));
}

// Counts for trigger volumes: moves with a body, or is a character controller.
bool HasBody(const Collider& c) {
    return c.IsController() || c.state().body != nullptr;
}

struct PairKey {
    uint64_t a, b;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};
PairKey KeyOf(const Collider& x, const Collider& y) {
    return x.serial() < y.serial() ? PairKey{x.serial(), y.serial()}
                                   : PairKey{y.serial(), x.serial()};
}

// Contacts closer than this count as touching; Bullet keeps points a little apart too.
constexpr btScalar kTouching = 0.005f;

}  // namespace

Collider* physics::ColliderOf(const btCollisionObject* o, int index) {
    if (!o) return nullptr;
    switch (o->getUserIndex()) {
        case kColliderOwner:
            return static_cast<Collider*>(o->getUserPointer());
        case kBodyOwner: {
            auto& children = static_cast<Rigidbody*>(o->getUserPointer())->state().children;
            if (index >= 0 && index < static_cast<int>(children.size())) return children[index];
            return children.size() == 1 ? children.front() : nullptr;
        }
        default:
            return nullptr;
    }
}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    struct Pair {
        Collider* a;
        Collider* b;
    };
    std::map<PairKey, Pair> triggers;  // touching at the end of the last step
    std::set<PairKey> contacts;        // solid pairs touching at the end of the last step

    // Static geometry lives only in the broadphase, never in Bullet's list of objects: every
    // step walks that whole list several times (AABBs, kinematic state, islands), and a city of
    // buildings would cost a cache miss per building per walk. Rays, sweeps, contact tests and
    // the pair cache all find objects through the broadphase, so they see these the same, and
    // a static object in the list would be skipped by every one of those walks anyway.
    void AddStill(btRigidBody& o, int group, int mask) {
        o.setActivationState(ISLAND_SLEEPING);  // what the world gives a static body it adds
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        o.setBroadphaseHandle(broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(),
                                                     &o, group, mask, &dispatcher));
    }
    void RemoveStill(btRigidBody& o) {
        btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        if (!proxy) return;
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
        o.setBroadphaseHandle(nullptr);
    }
    void Add(btRigidBody& o, bool still, int group, int mask) {
        if (still)
            AddStill(o, group, mask);
        else
            world.addRigidBody(&o, group, mask);
    }
    void Remove(btRigidBody& o, bool still) {
        if (still)
            RemoveStill(o);
        else
            world.removeRigidBody(&o);
    }
};

// --- finding the world -----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(ToBt(gravity_));
    // Static geometry does not move by itself; what we move we update ourselves.
    impl_->world.setForceUpdateAllAabbs(false);
    // The broadphase re-balances its tree of still objects a hundredth at a time for a hundred
    // steps whenever one more settles there (a body falling asleep does): with a city of
    // buildings that is most of a step. Inserted one by one the tree is good enough for rays.
    impl_->broadphase.m_fupdates = 0;
    engine.AddSystem(*this);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto* c : colliders_) {
        Detach(*c);
        c->state().registered = false;
        c->state().world = nullptr;
    }
    for (auto* b : bodies_) {
        auto& st = b->state();
        if (st.inWorld) impl_->world.removeRigidBody(st.object.get());
        st.inWorld = false;
        st.registered = false;
        st.world = nullptr;
        st.object.reset();
        st.children.clear();
        st.retired.clear();
    }
    if (engine_) engine_->RemoveSystem(*this);
}

PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (auto& w : Worlds())
        if (w->engine_ == e) return w.get();
    return nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    if (auto* w = Find()) return *w;
    Engine& e = Engine::Get();
    Worlds().push_back(std::unique_ptr<PhysicsWorld>(new PhysicsWorld(e)));
    return *Worlds().back();
}

void PhysicsWorld::EngineStopped() {
    auto& worlds = Worlds();
    auto it = std::find_if(worlds.begin(), worlds.end(), [&](auto& w) { return w.get() == this; });
    if (it == worlds.end()) return;
    auto self = std::move(*it);
    worlds.erase(it);
    self.reset();  // this world is gone from here on
}

void PhysicsWorld::SceneChanged() {
    // The old scene's colliders left one by one as they were switched off; nothing of theirs
    // may come back as an exit in the new scene.
    impl_->triggers.clear();
    impl_->contacts.clear();
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
    return impl_->world;
}

size_t PhysicsWorld::triggerPairCount() const {
    return impl_->triggers.size();
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
    for (auto* b : bodies_)
        if (auto& o = b->state().object; o && !b->isKinematic && b->useGravity) {
            o->setGravity(ToBt(g));
            o->activate(true);
        }
}

// --- membership ------------------------------------------------------------------------------

namespace {
constexpr size_t kNoSlot = static_cast<size_t>(-1);

void Join(std::vector<Collider*>& list, Collider& c, size_t ColliderState::*slot) {
    auto& st = c.state();
    if (st.*slot != kNoSlot) return;
    st.*slot = list.size();
    list.push_back(&c);
}
void Leave(std::vector<Collider*>& list, Collider& c, size_t ColliderState::*slot) {
    auto& st = c.state();
    const size_t at = st.*slot;
    if (at == kNoSlot) return;
    list[at] = list.back();
    list[at]->state().*slot = at;
    list.pop_back();
    st.*slot = kNoSlot;
}
// In the order they joined the world (as far as removals left it), so a step does the same
// work in the same order however the shorter lists were shuffled.
std::vector<Collider*> InWorldOrder(const std::vector<Collider*>& list) {
    std::vector<Collider*> out = list;
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->state().slot < b->state().slot; });
    return out;
}
// Static geometry: stands alone and nothing moves it but code.
bool IsStatic(const Collider& c) {
    return c.state().mode == Mode::Standalone && !HasBody(c);
}
template <class F>
void ForEachColliderBelow(GameObject& top, F&& f) {
    std::vector<GameObject*> stack{&top};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (auto& comp : g->components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->state().registered) f(*c);
        for (auto& ch : g->children()) stack.push_back(ch.get());
    }
}
}  // namespace

void PhysicsWorld::Add(Collider& c) {
    auto& st = c.state();
    if (st.registered) return;
    st.registered = true;
    st.world = this;
    st.slot = colliders_.size();
    colliders_.push_back(&c);
    Pend(c);
}

void PhysicsWorld::Remove(Collider& c) {
    auto& st = c.state();
    if (!st.registered) return;
    Detach(c);
    Leave(pending_, c, &ColliderState::pendingSlot);
    // Whatever it touched forgets it without an exit.
    for (auto it = impl_->triggers.begin(); it != impl_->triggers.end();)
        it = (it->second.a == &c || it->second.b == &c) ? impl_->triggers.erase(it) : std::next(it);
    for (auto it = impl_->contacts.begin(); it != impl_->contacts.end();)
        it = (it->a == c.serial() || it->b == c.serial()) ? impl_->contacts.erase(it)
                                                          : std::next(it);
    colliders_[st.slot] = colliders_.back();
    colliders_[st.slot]->state().slot = st.slot;
    colliders_.pop_back();
    st.registered = false;
    st.world = nullptr;
}

void PhysicsWorld::Add(Rigidbody& b) {
    auto& st = b.state();
    if (st.registered) return;
    st.registered = true;
    st.world = this;
    st.slot = bodies_.size();
    st.childrenDirty = true;
    bodies_.push_back(&b);
    // Colliders at and below it may belong to it now.
    ForEachColliderBelow(b.gameObject(), [&](Collider& c) { Pend(c); });
}

void PhysicsWorld::Remove(Rigidbody& b) {
    auto& st = b.state();
    if (!st.registered) return;
    // Its colliders become static geometry, or join a body further up, at the next sync.
    for (auto* c : std::vector<Collider*>(st.children)) {
        Detach(*c);
        Pend(*c);
    }
    for (auto* c : std::vector<Collider*>(moving_))
        if (c->state().body == &b) {
            Detach(*c);
            Pend(*c);
        }
    if (st.inWorld) impl_->world.removeRigidBody(st.object.get());
    st.inWorld = false;
    st.object.reset();
    st.compound.reset();
    st.retired.clear();
    st.children.clear();
    st.force = st.torque = Vector3(0);
    st.hasMoveTarget = st.hasMoveRotation = false;
    bodies_[st.slot] = bodies_.back();
    bodies_[st.slot]->state().slot = st.slot;
    bodies_.pop_back();
    st.registered = false;
    st.world = nullptr;
}

void PhysicsWorld::Detach(Collider& c) {
    auto& st = c.state();
    if (st.mode == Mode::Standalone && st.object) {
        impl_->Remove(*st.object, st.still);
        st.object.reset();
        st.shape.reset();
        st.shapeData.reset();
    } else if (st.mode == Mode::Child && st.body) {
        auto& bs = st.body->state();
        std::erase(bs.children, &c);
        bs.childrenDirty = true;
        // The body's compound still points at the shape until the body is rebuilt.
        if (st.shape) bs.retired.push_back(std::move(st.shape));
        if (st.shapeData) bs.retiredData.push_back(std::move(st.shapeData));
    }
    st.shape.reset();
    st.shapeData.reset();
    st.mode = Mode::None;
    st.body = nullptr;
    st.childIndex = -1;
    Classify(c);
}

void PhysicsWorld::Pend(Collider& c) {
    if (c.state().registered) Join(pending_, c, &ColliderState::pendingSlot);
}

void PhysicsWorld::Classify(Collider& c) {
    auto& st = c.state();
    const bool listed = st.registered && st.mode != Mode::None;
    if (listed && !IsStatic(c))
        Join(moving_, c, &ColliderState::movingSlot);
    else
        Leave(moving_, c, &ColliderState::movingSlot);
    if (listed && st.mode == Mode::Standalone && st.trigger)
        Join(triggers_, c, &ColliderState::triggerSlot);
    else
        Leave(triggers_, c, &ColliderState::triggerSlot);
    // From here on only a change reported by its transform brings it up again.
    if (listed && IsStatic(c)) {
        Transform::watchHook = &PhysicsWorld::WatchedChanged;
        c.transform().Watch();
    }
}

void PhysicsWorld::WatchedChanged(Transform& t, bool reparented) {
    if (auto* w = Find()) w->moved_.emplace_back(Ref<Transform>(&t), reparented);
}

void PhysicsWorld::ProcessMoved() {
    while (!moved_.empty()) {
        auto batch = std::move(moved_);
        moved_.clear();
        for (auto& [ref, reparented] : batch) {
            Transform* t = ref.get();
            if (!t) continue;
            t->ClearWatchReport();
            const bool again = reparented;
            ForEachColliderBelow(t->gameObject(), [&](Collider& c) {
                if (IsStatic(c)) SyncCollider(c, false);
                if (again) Pend(c);  // it may have come under a body, or left one
            });
        }
    }
}

// --- bringing Bullet in line -----------------------------------------------------------------

void PhysicsWorld::ResolveOne(Collider& c) {
    auto& st = c.state();
    st.parentSeen = c.gameObject().parentObject();
    Rigidbody* want = nullptr;
    if (!c.IsController())
        for (GameObject* g = &c.gameObject(); g && !want; g = g->parentObject())
            if (auto rb = g->GetComponent<Rigidbody>(); rb && rb->state().registered)
                want = rb.get();
    const bool trigger = c.isTrigger && !c.IsController();
    const Mode mode = want && !trigger ? Mode::Child : Mode::Standalone;
    if (st.mode == mode && st.body == want) {
        Classify(c);
        return;
    }
    Detach(c);
    st.body = want;
    st.trigger = trigger;
    if (mode == Mode::Child) {
        st.mode = Mode::Child;
        want->state().children.push_back(&c);
        want->state().childrenDirty = true;
    } else {
        BuildStandalone(c);
    }
    Classify(c);
}

void PhysicsWorld::Resolve() {
    // What moves is looked at every time; static geometry only after a field write somewhere
    // (its transform reports for itself).
    const uint64_t writes = shapeFieldWrites.load(std::memory_order_relaxed);
    const bool fields = writes != fieldWritesSeen_;
    fieldWritesSeen_ = writes;
    List changed;
    for (auto* c : fields ? colliders_ : moving_) {
        auto& st = c->state();
        const bool trigger = c->isTrigger && !c->IsController();
        if ((st.mode != Mode::None && trigger != st.trigger) ||
            c->gameObject().parentObject() != st.parentSeen)
            changed.push_back(c);
    }
    for (auto* c : changed) {
        auto& st = c->state();
        const bool trigger = c->isTrigger && !c->IsController();
        if (st.mode != Mode::None && trigger != st.trigger) Detach(*c);
        Pend(*c);
    }
    if (fields)
        for (auto* c : colliders_)
            if (IsStatic(*c)) SyncCollider(*c, false);
    if (pending_.empty()) return;
    List batch = InWorldOrder(pending_);
    for (auto* c : batch) Leave(pending_, *c, &ColliderState::pendingSlot);
    for (auto* c : batch)
        if (c->state().registered) ResolveOne(*c);
}

namespace {
// Farther in one step than anything moves by its transform (100 m/s): a teleport. Taken as a
// motion, Bullet would give the mover that speed and throw whatever it lands against.
constexpr btScalar kJumpDistance = 2;
bool Jumped(const btTransform& from, const btTransform& to) {
    return (to.getOrigin() - from.getOrigin()).length() > kJumpDistance;
}
}  // namespace

void PhysicsWorld::BuildStandalone(Collider& c) {
    auto& st = c.state();
    const Pose pose = PoseOf(c.transform());
    Collider::Shape built = c.BuildShape(pose.scale, false);
    st.shape = std::move(built.shape);
    st.shapeData = std::move(built.data);
    st.key = c.Key();
    st.pose = pose;
    st.mode = Mode::Standalone;
    st.trigger = c.isTrigger && !c.IsController();
    const bool moving = HasBody(c);

    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, st.shape.get());
    st.object = std::make_unique<btRigidBody>(info);
    btRigidBody& o = *st.object;
    o.setUserIndex(kColliderOwner);
    o.setUserPointer(&c);
    int flags = o.getCollisionFlags();
    if (st.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (moving) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o.setCollisionFlags(flags);
    const btTransform frame = FrameOf(c, pose);
    o.setWorldTransform(frame);
    o.setInterpolationWorldTransform(frame);
    int group = kStaticGroup, mask = kDynamicGroup;
    if (st.trigger)
        group = kTriggerGroup, mask = 0;
    else if (moving)
        group = kKinematicGroup;
    st.still = !moving;
    impl_->Add(o, st.still, group, mask);
    if (moving) o.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::SyncCollider(Collider& c, bool afterStep) {
    auto& st = c.state();
    if (st.mode == Mode::None) return;
    if (st.mode == Mode::Child) {
        // Where it sits on its body is the body's business (SyncBody); here only its shape.
        const Vector3 scale = ScaleOf(c.transform());
        if (c.Key() != st.key || scale != st.pose.scale) {
            auto& bs = st.body->state();
            if (st.shape) bs.retired.push_back(std::move(st.shape));
            bs.childrenDirty = true;
        }
        return;
    }
    const Pose pose = PoseOf(c.transform());
    const bool reshape = !afterStep && (c.Key() != st.key || pose.scale != st.pose.scale);
    btRigidBody& o = *st.object;
    if (reshape) {
        // A new shape needs new collision algorithms: take the object out and put it back.
        const int group = o.getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = o.getBroadphaseHandle()->m_collisionFilterMask;
        impl_->Remove(o, st.still);
        Collider::Shape built = c.BuildShape(pose.scale, false);
        st.shape = std::move(built.shape);
        st.shapeData = std::move(built.data);
        st.key = c.Key();
        o.setCollisionShape(st.shape.get());
        impl_->Add(o, st.still, group, mask);
        if (HasBody(c)) o.forceActivationState(DISABLE_DEACTIVATION);
    }
    if (reshape || !pose.SameAs(st.pose)) {
        const btTransform frame = FrameOf(c, pose);
        o.setWorldTransform(frame);
        // A moving object keeps where it was a step ago, so Bullet knows its speed; one put
        // far away by code jumped there and pushes nothing on the way.
        if (!HasBody(c) || Jumped(o.getInterpolationWorldTransform(), frame))
            o.setInterpolationWorldTransform(frame);
        impl_->world.updateSingleAabb(&o);
        st.pose = pose;
    }
}

void PhysicsWorld::Moved(Collider& c) {
    if (c.state().registered && c.state().mode == Mode::Standalone) SyncCollider(c, true);
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    auto& st = b.state();
    if (st.inWorld) impl_->world.removeRigidBody(st.object.get());
    st.inWorld = false;
    if (!st.empty) st.empty = std::make_unique<btEmptyShape>();
    const Pose pose = PoseOf(b.transform());
    const btTransform frame = ToBt(pose.position, pose.rotation);
    if (!st.object) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, st.empty.get());
        st.object = std::make_unique<btRigidBody>(info);
        st.object->setUserIndex(kBodyOwner);
        st.object->setUserPointer(&b);
        st.object->setWorldTransform(frame);
        st.object->setInterpolationWorldTransform(frame);
        st.object->setLinearVelocity(ToBt(b.velocity));
        st.object->setAngularVelocity(ToBt(b.angularVelocity));
        st.velocityWritten = b.velocity;
        st.angularWritten = b.angularVelocity;
        st.written = pose;
    }
    btRigidBody& o = *st.object;

    // Children in a fixed order, so a contact's child index finds its collider.
    std::sort(st.children.begin(), st.children.end(),
              [](Collider* x, Collider* y) { return x->serial() < y->serial(); });
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(st.children.size()));
    const bool dynamic = !b.isKinematic;
    for (size_t i = 0; i < st.children.size(); ++i) {
        Collider& c = *st.children[i];
        auto& cs = c.state();
        const Pose cp = PoseOf(c.transform());
        if (!cs.shape || cs.key != c.Key() || cs.pose.scale != cp.scale ||
            cs.dynamicShape != dynamic) {
            if (cs.shape) st.retired.push_back(std::move(cs.shape));
            if (cs.shapeData) st.retiredData.push_back(std::move(cs.shapeData));
            Collider::Shape built = c.BuildShape(cp.scale, dynamic);
            cs.shape = std::move(built.shape);
            cs.shapeData = std::move(built.data);
            cs.key = c.Key();
            cs.dynamicShape = dynamic;
        }
        cs.pose = cp;
        cs.childIndex = static_cast<int>(i);
        cs.childTransform = frame.inverse() * FrameOf(c, cp);
        compound->addChildShape(cs.childTransform, cs.shape.get());
    }
    o.setCollisionShape(st.children.empty() ? static_cast<btCollisionShape*>(st.empty.get())
                                            : compound.get());
    st.compound = std::move(compound);  // the old compound goes now that nothing points at it
    st.retired.clear();
    st.retiredData.clear();
    st.childrenDirty = false;

    // Mass, kind and gravity.
    float mass = b.mass;
    if (dynamic && !(mass > 0)) {
        if (st.massBuilt != b.mass)
            Debug::Log("Rigidbody on '" + b.gameObject().path() + "': mass " +
                       (std::ostringstream() << b.mass).str() + " is not a mass; using 0.001");
        mass = 0.001f;
    }
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        if (st.children.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            st.compound->calculateLocalInertia(mass, inertia);
    }
    o.setMassProps(dynamic ? mass : 0, inertia);
    o.updateInertiaTensor();
    int flags = o.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o.setCollisionFlags(flags);
    o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(dynamic && b.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    o.setAngularFactor(b.freezeRotation ? 0 : 1);
    o.setDamping(0, 0);
    st.massBuilt = b.mass;
    st.kinematicBuilt = b.isKinematic;
    st.gravityBuilt = b.useGravity;
    st.freezeBuilt = b.freezeRotation;

    if (dynamic)
        impl_->world.addRigidBody(&o, kDynamicGroup,
                                  kStaticGroup | kKinematicGroup | kDynamicGroup);
    else
        impl_->world.addRigidBody(&o, kKinematicGroup, kDynamicGroup);
    o.forceActivationState(dynamic ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    o.activate(true);
    st.inWorld = true;
}

void PhysicsWorld::SyncBody(Rigidbody& b) {
    auto& st = b.state();
    if (!st.object || st.childrenDirty || st.massBuilt != b.mass ||
        st.kinematicBuilt != b.isKinematic || st.gravityBuilt != b.useGravity ||
        st.freezeBuilt != b.freezeRotation)
        RebuildBody(b);
    btRigidBody& o = *st.object;
    Pose pose = PoseOf(b.transform());
    const bool moved = b.isKinematic ? !pose.SameAs(st.written)
                                     : !Close(pose.position, st.written.position) ||
                                           !Close(pose.rotation, st.written.rotation);
    if (moved) {
        const btTransform frame = ToBt(pose.position, pose.rotation);
        o.setWorldTransform(frame);
        if (!b.isKinematic || Jumped(o.getInterpolationWorldTransform(), frame)) {
            // Put there by code: a jump, not a motion.
            o.setInterpolationWorldTransform(frame);
            o.activate(true);
        }
        impl_->world.updateSingleAabb(&o);
        st.written = pose;
    }
    // Colliders on children may have been moved relative to the body.
    const btTransform frame = ToBt(pose.position, pose.rotation);
    bool reshaped = false;
    for (size_t i = 0; i < st.children.size(); ++i) {
        Collider& c = *st.children[i];
        if (&c.gameObject() == &b.gameObject())
            continue;  // fixed on the body: only a reshape moves it
        c.state().pose = PoseOf(c.transform());
        const btTransform rel = frame.inverse() * FrameOf(c, c.state().pose);
        if (Close(rel, c.state().childTransform)) continue;
        c.state().childTransform = rel;
        st.compound->updateChildTransform(static_cast<int>(i), rel, false);
        reshaped = true;
    }
    if (reshaped) {
        st.compound->recalculateLocalAabb();
        impl_->world.updateSingleAabb(&o);
    }
}

void PhysicsWorld::Sync() {
    ProcessMoved();
    Resolve();
    for (auto* c : moving_) SyncCollider(*c, false);
    // A shape change on a child marks its body; bodies rebuild after.
    for (auto* b : bodies_) SyncBody(*b);
}

// --- the step --------------------------------------------------------------------------------

void PhysicsWorld::PreStep(double dt) {
    const btScalar h = static_cast<btScalar>(dt);
    for (auto* b : bodies_) {
        auto& st = b->state();
        btRigidBody& o = *st.object;
        if (b->isKinematic) {
            st.force = st.torque = Vector3(0);
            continue;
        }
        if (b->velocity != st.velocityWritten) {
            o.setLinearVelocity(ToBt(b->velocity));
            o.activate(true);
        }
        if (b->angularVelocity != st.angularWritten) {
            o.setAngularVelocity(ToBt(b->angularVelocity));
            o.activate(true);
        }
        if (st.force != Vector3(0) || st.torque != Vector3(0)) {
            o.applyCentralForce(ToBt(st.force));
            o.applyTorque(ToBt(st.torque));
            o.activate(true);
            st.force = st.torque = Vector3(0);
        }
        if (b->drag > 0) o.setLinearVelocity(o.getLinearVelocity() / (1 + b->drag * h));
        if (b->angularDrag > 0)
            o.setAngularVelocity(o.getAngularVelocity() / (1 + b->angularDrag * h));
        st.preStepVelocity = FromBt(o.getLinearVelocity());
    }
}

void PhysicsWorld::WriteBack() {
    for (auto* b : bodies_) {
        auto& st = b->state();
        btRigidBody& o = *st.object;
        if (!b->isKinematic && o.isActive()) {
            const btTransform& t = o.getWorldTransform();
            Transform& tr = b->transform();
            tr.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
            st.written.position = tr.position();
            st.written.rotation = tr.rotation();
        }
        b->velocity = FromBt(o.getLinearVelocity());
        b->angularVelocity = FromBt(o.getAngularVelocity());
        st.velocityWritten = b->velocity;
        st.angularWritten = b->angularVelocity;
        if (b->isKinematic) st.preStepVelocity = b->velocity;
    }
}

void PhysicsWorld::FixedStep(double dt) {
    // Kinematic moves asked for since the last step land on the transforms first.
    for (auto* b : bodies_) {
        auto& st = b->state();
        if (st.hasMoveTarget) b->transform().SetPosition(st.movePosition);
        if (st.hasMoveRotation) b->transform().SetRotation(st.moveRotation);
        st.hasMoveTarget = st.hasMoveRotation = false;
    }
    Sync();
    PreStep(dt);
    impl_->world.stepSimulation(static_cast<btScalar>(dt), 0);
    WriteBack();
    Events();
}

// --- events ----------------------------------------------------------------------------------

namespace {

// Everything a trigger volume overlaps, as far as trigger events go.
struct TriggerTest : btCollisionWorld::ContactResultCallback {
    Collider& self;
    const btCollisionObject* selfObject;
    std::vector<Collider*>& found;
    TriggerTest(Collider& c, const btCollisionObject* o, std::vector<Collider*>& out)
        : self(c), selfObject(o), found(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == selfObject) return false;
        if (o->getUserIndex() == kBodyOwner)
            return static_cast<Rigidbody*>(o->getUserPointer()) != self.state().body;
        if (o->getUserIndex() != kColliderOwner) return false;
        const Collider& other = *static_cast<Collider*>(o->getUserPointer());
        if (!HasBody(self) && !HasBody(other)) return false;  // two pieces of static geometry
        return !(self.state().body && self.state().body == other.state().body);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0) return 0;
        Collider* other = w0->getCollisionObject() == selfObject
                              ? ColliderOf(w1->getCollisionObject(), i1)
                              : ColliderOf(w0->getCollisionObject(), i0);
        if (other && other != &self && (found.empty() || found.back() != other))
            found.push_back(other);
        return 0;
    }
};

struct TriggerEvent {
    Hook hook;
    Ref<Collider> a, b;
};

struct ContactEvent {
    Ref<Collider> a, b;
    Vector3 velocityA, velocityB;
    std::vector<ContactPoint> points;  // normals pointing towards a
};

Vector3 VelocityOf(const Collider& c) {
    if (auto* b = c.state().body) return b->state().preStepVelocity;
    return {0, 0, 0};
}

}  // namespace

void PhysicsWorld::Events() {
    // Triggers that ride on bodies catch up with where the step put them.
    for (auto* c : moving_)
        if (c->state().mode == Mode::Standalone && c->state().body) SyncCollider(*c, true);

    std::map<PairKey, Impl::Pair> now;
    std::vector<Collider*> found;
    for (auto* c : InWorldOrder(triggers_)) {
        auto& st = c->state();
        if (st.mode != Mode::Standalone || !st.trigger) continue;
        found.clear();
        TriggerTest test(*c, st.object.get(), found);
        impl_->world.contactTest(st.object.get(), test);
        for (auto* other : found) now.emplace(KeyOf(*c, *other), Impl::Pair{c, other});
    }

    std::vector<TriggerEvent> triggerEvents;
    for (auto& [key, pair] : now)
        triggerEvents.push_back({impl_->triggers.count(key) ? kHookTriggerStay : kHookTriggerEnter,
                                 Ref<Collider>(pair.a), Ref<Collider>(pair.b)});
    for (auto& [key, pair] : impl_->triggers)
        if (!now.count(key))
            triggerEvents.push_back(
                {kHookTriggerExit, Ref<Collider>(pair.a), Ref<Collider>(pair.b)});
    impl_->triggers = std::move(now);

    std::set<PairKey> touching;
    std::vector<ContactEvent> contactEvents;
    std::map<PairKey, size_t> fresh;
    btDispatcher& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kTouching) continue;
            Collider* a = ColliderOf(m->getBody0(), p.m_index0);
            Collider* b = ColliderOf(m->getBody1(), p.m_index1);
            if (!a || !b || a == b) continue;
            const PairKey key = KeyOf(*a, *b);
            touching.insert(key);
            if (impl_->contacts.count(key)) continue;
            auto [at, isNew] = fresh.emplace(key, contactEvents.size());
            if (isNew)
                contactEvents.push_back(
                    {Ref<Collider>(a), Ref<Collider>(b), VelocityOf(*a), VelocityOf(*b), {}});
            ContactEvent& e = contactEvents[at->second];
            const bool flipped = e.a.get() != a;
            const Vector3 n = FromBt(p.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
            e.points.push_back({FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                                n, p.getDistance()});
        }
    }
    impl_->contacts = std::move(touching);

    // Handlers may switch colliders off or destroy them: each delivery checks both are still
    // in the world.
    auto live = [](const Ref<Collider>& c) { return c && c->state().registered; };
    auto deliver = [&](Hook hook, Collider& self, Collider& other) {
        GameObject& g = self.gameObject();
        engine_->SendTrigger(g, hook, other);
        Rigidbody* body = self.state().body;
        if (body && &body->gameObject() != &g && self.state().registered &&
            other.state().registered)
            engine_->SendTrigger(body->gameObject(), hook, other);
    };
    for (auto& e : triggerEvents) {
        if (!live(e.a) || !live(e.b)) continue;
        deliver(e.hook, *e.a, *e.b);
        if (live(e.a) && live(e.b)) deliver(e.hook, *e.b, *e.a);
    }
    auto collide = [&](Collider& self, Collider& other, const Vector3& vSelf, const Vector3& vOther,
                       const std::vector<ContactPoint>& points, float sign) {
        Collision col;
        col.collider = Ref<Collider>(&other);
        if (other.state().body) col.rigidbody = Ref<Rigidbody>(other.state().body);
        col.relativeVelocity = vSelf - vOther;
        for (auto p : points) {
            p.normal *= sign;
            col.contacts.push_back(p);
        }
        GameObject& g = self.gameObject();
        engine_->SendCollision(g, col);
        Rigidbody* body = self.state().body;
        if (body && &body->gameObject() != &g && self.state().registered &&
            other.state().registered)
            engine_->SendCollision(body->gameObject(), col);
    };
    for (auto& e : contactEvents) {
        if (!live(e.a) || !live(e.b)) continue;
        collide(*e.a, *e.b, e.velocityA, e.velocityB, e.points, 1);
        if (live(e.a) && live(e.b)) collide(*e.b, *e.a, e.velocityB, e.velocityA, e.points, -1);
    }
}

}  // namespace bb
