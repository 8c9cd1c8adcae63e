#include "checkpoints/nm_patrol.h"

#include "checkpoints/nm_move_to_des.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void NM_Patrol::Start() {
    agent = GetComponent<NavMeshAgent>();
    anim = GetComponent<Animator>();
}

void NM_Patrol::Update() {
    // `go` keeps one hop scheduled at a time while the walker stands at a point.
    if (!agent->pathPending && agent->remainingDistance < 0.5f && !go) {
        go = true;
        StartCoroutine(GotoNextPoint());
    }
    checkpoints::FeedWalk(*anim, *agent);
}

Routine NM_Patrol::GotoNextPoint() {
    co_await Wait(4);
    const int n = static_cast<int>(points.size());
    // An empty patrol is an authoring fault; the hop stops here and `go` stays set.
    if (n == 0) co_return;
    const int index = isRandom ? Random::Range(0, n - 1) : destPoint;
    // A point number the editor left beyond the list is an authoring fault like an empty list:
    // the hop stops rather than reading past the points.
    if (index < 0 || index >= n) co_return;
    agent->SetDestination(points[index]->position());
    if (MoveToStart) destPoint = (destPoint + 1) % n;
    go = false;
}

BB_REGISTER(NM_Patrol, "NM_Patrol") {
    type.Field("points", &NM_Patrol::points);
    type.Field("destPoint", &NM_Patrol::destPoint);
    type.State("agent", &NM_Patrol::agent);
    type.Field("MoveToStart", &NM_Patrol::MoveToStart);
    type.Field("isRandom", &NM_Patrol::isRandom);
    type.State("anim", &NM_Patrol::anim);
    type.State("go", &NM_Patrol::go);
}

}  // namespace brumbolt
