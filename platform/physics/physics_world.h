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

    // Brings every Bullet object in line with its transform and fields. Queries and character
    // controllers call it before they look.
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
    void Resolve();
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
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    bool structureDirty_ = true;
    Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace bb
