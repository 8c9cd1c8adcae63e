#pragma once
// The running engine's navigation: the scene's mesh and the DetourCrowd that walks its agents.
// Made the first time an agent or a query needs it, it joins the engine as a System and moves
// the agents at the input step (step 4), just before Update. It goes when its engine goes.
//
// Main thread only; meshes for scenes being loaded come from the loader thread through the
// scene manager's build step.
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh.h"

class dtCrowd;

namespace bb {

class NavMeshAgent;

class NavigationSystem : public System {
  public:
    ~NavigationSystem() override;
    static NavigationSystem& Get();
    static NavigationSystem* Find();

    void ProcessInput() override;
    void SceneChanged() override;
    void EngineStopped() override;

    // The running scene's mesh, built from it now if its load brought none.
    std::shared_ptr<NavMesh> mesh();
    void Rebuild();
    // One crowd update of dt seconds; the frame calls it with the frame time.
    void Update(float dt);

    void Add(NavMeshAgent& a);
    void Remove(NavMeshAgent& a);
    // Hands a changed destination or position to the crowd.
    void Request(NavMeshAgent& a);
    bool Warp(NavMeshAgent& a, const Vector3& position);
    // Lets go of the agent's destination; it slows to a stand.
    void Stop(NavMeshAgent& a);

    // Meshes built while scenes were loading, for the scene whose first root has that serial.
    static void Remember(uint64_t rootSerial, std::shared_ptr<NavMesh> mesh);
    static std::shared_ptr<NavMesh> Recall(uint64_t rootSerial);

  private:
    explicit NavigationSystem(Engine& engine);
    void MakeCrowd(int capacity);
    bool Place(NavMeshAgent& a, const Vector3& at);
    void Unplace(NavMeshAgent& a);
    void Tune(NavMeshAgent& a);
    void Follow(NavMeshAgent& a, float dt);

    Engine* engine_;
    std::shared_ptr<NavMesh> mesh_;
    std::shared_ptr<NavMesh> crowdMesh_;  // what the crowd walks on; kept while it does
    bool meshStale_ = true;
    bool crowdStale_ = true;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace bb
