#pragma once
// The running engine's physics world, on Bullet. It is made the first time something needs it
// (a collider or body joining, a query, setting gravity) and joins that engine as a System:
// each fixed step it brings Bullet in line with the transforms, takes exactly one 0.02 s step,
// writes the bodies back to their transforms and then tells behaviours about trigger volumes
// entered, occupied and left and about collisions begun. It goes when its engine goes.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace bb {

class Collider;
class Rigidbody;

class PhysicsWorld : public System {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world, made on first use; Find does not make one.
    static PhysicsWorld& Get();
    static PhysicsWorld* Find();

    void FixedStep(double dt) override;
    void SceneChanged() override;
    void EngineStopped() override;

    // Brings the Bullet objects in line with their transforms and fields. Queries and character
    // controllers call it before they look. Static geometry is looked at only when its transform
    // (or one above it) was changed or some collider field was written; what moves, every time.
    void Sync();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    btDiscreteDynamicsWorld& bullet();

    // How many trigger pairs are touching now; for tests and benchmarks.
    size_t triggerPairCount() const;

    // Used by the components.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    // A kinematic object moved by its owner between steps (a character controller).
    void Moved(Collider& c);

  private:
    struct Impl;
    using List = std::vector<Collider*>;
    static void WatchedChanged(Transform& t, bool reparented);
    void Resolve();
    void ResolveOne(Collider& c);
    void Pend(Collider& c);
    void Classify(Collider& c);
    void ProcessMoved();
    void SyncCollider(Collider& c, bool afterStep);
    void SyncBody(Rigidbody& b);
    void BuildStandalone(Collider& c);
    void Detach(Collider& c);
    void RebuildBody(Rigidbody& b);
    void PreStep(double dt);
    void WriteBack();
    void Events();

    Engine* engine_;
    std::unique_ptr<Impl> impl_;
    List colliders_;
    List moving_;    // on a body, riding one, or a character controller
    List triggers_;  // standing alone as trigger volumes, static or not
    List pending_;   // to be placed: new, reparented, or whose body came or went
    std::vector<Rigidbody*> bodies_;
    std::vector<std::pair<Ref<Transform>, bool>> moved_;  // watched transforms changed by code
    uint64_t fieldWritesSeen_ = 0;
    Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace bb
