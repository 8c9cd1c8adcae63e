#pragma once
// A walker on the navigation mesh. Given a destination it finds a way there around what is in
// the way, keeps out of other agents' way, and moves its object's transform every frame (just
// before Update, so behaviours read where it is this frame). A transform put elsewhere by code
// puts the agent there too. Switched off, it stands where it is and keeps its destination; on
// again, it goes on there.
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace bb {

class NavMeshAgent : public Behaviour {
  public:
    float speed = 3.5f;           // units per second at most
    float angularSpeed = 120.0f;  // degrees per second it turns to face where it goes
    float acceleration = 8.0f;
    float stoppingDistance = 0;  // it stops this close to the destination
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0;  // the transform stands this high above the mesh
    bool updateRotation = true;

    // Set while the game runs (read them; SetDestination, ResetPath, Warp and isStopped
    // change them).
    Vector3 destination{0, 0, 0};
    bool hasPath = false;
    bool pathPending = false;     // a way there is still being searched for
    bool isStopped = false;       // stands still but keeps its path
    float remainingDistance = 0;  // along the path; 0 with no destination
    Vector3 velocity{0, 0, 0};

    // False, with one log line, when the point is nowhere near the mesh.
    bool SetDestination(const Vector3& target);
    void ResetPath();
    // Puts the agent at `position` on the mesh, at once.
    bool Warp(const Vector3& position);
    bool isOnNavMesh() const { return crowdIndex_ >= 0 && placed_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class NavigationSystem;
    int crowdIndex_ = -1;
    bool placed_ = false;  // stands on a polygon of the mesh
    bool hasDestination_ = false;
    bool requestPending_ = false;  // a destination waits to be handed to the crowd
    bool arrived_ = false;
    bool warned_ = false;       // said once that it is off the mesh
    Vector3 written_{0, 0, 0};  // where it last put the transform
    Vector3 target_{0, 0, 0};   // the destination's point on the mesh
    float builtSpeed_ = -1, builtAcceleration_ = -1, builtRadius_ = -1, builtHeight_ = -1;
    bool builtStopped_ = false;
    bool registered_ = false;
};

}  // namespace bb
