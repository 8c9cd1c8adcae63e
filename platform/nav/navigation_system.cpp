/*
 * Keeps one navigation system per engine and walks its agents with a DetourCrowd over the scene's
 * mesh. Each frame Update fetches the mesh, remakes the crowd if it is stale, places agents that
 * have no crowd slot, passes on changed settings and pending destinations, steps the crowd, then
 * copies the results back to the agents. Two stale flags drive the rebuilding: one for the mesh,
 * one for the crowd made from it. Meshes from loader threads wait in a mutex-guarded queue until a
 * scene with the matching root serial takes them.
 */
#include "platform/nav/navigation_system.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh_agent.h"

namespace bb {
namespace {

std::vector<std::unique_ptr<NavigationSystem>>& Systems() {
    static std::vector<std::unique_ptr<NavigationSystem>> systems;
    return systems;
}

// Meshes built by loader threads, waiting for their scene to be adopted. Only the last few
// are kept: a load that never finished must not hold its mesh for ever.
std::mutex g_builtMutex;
// Oldest build at the front, keyed by the serial of the scene's first root; touch it only under
// g_builtMutex.
std::deque<std::pair<uint64_t, std::shared_ptr<NavMesh>>> g_built;
constexpr size_t kKeptBuilds = 4;

// The widest agent the crowd makes room for.
constexpr float kMaxAgentRadius = 2.0f;
// How far from the mesh a destination may be and still count as on it.
const Vector3 kDestinationReach{2.0f, 4.0f, 2.0f};
// Closer than this to the end of its path, an agent has arrived.
constexpr float kArrived = 0.05f;

Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

std::string Text(const Vector3& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

// True from the moment a target is requested until the crowd has a path or has given up; Follow
// reports these states as pathPending.
bool Searching(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// --- the loader's meshes -----------------------------------------------------------------------

void NavigationSystem::Remember(uint64_t rootSerial, std::shared_ptr<NavMesh> mesh) {
    std::lock_guard lock(g_builtMutex);
    // A second build for the same root replaces the first, so a serial occurs at most once and
    // Take need not look for a newer one.
    std::erase_if(g_built, [&](auto& e) { return e.first == rootSerial; });
    g_built.emplace_back(rootSerial, std::move(mesh));
    while (g_built.size() > kKeptBuilds) g_built.pop_front();
}

namespace {
// Moves the mesh out and drops its entry, so each build is handed over once. The result says
// whether an entry existed: one holding null still counts as found, and mesh() then builds nothing
// itself.
bool Take(uint64_t rootSerial, std::shared_ptr<NavMesh>& out) {
    std::lock_guard lock(g_builtMutex);
    auto it = std::find_if(g_built.begin(), g_built.end(),
                           [&](auto& e) { return e.first == rootSerial; });
    if (it == g_built.end()) return false;
    out = std::move(it->second);
    g_built.erase(it);
    return true;
}
}  // namespace

std::shared_ptr<NavMesh> NavigationSystem::Recall(uint64_t rootSerial) {
    std::shared_ptr<NavMesh> out;
    Take(rootSerial, out);
    return out;
}

// --- finding the system ------------------------------------------------------------------------

NavigationSystem::NavigationSystem(Engine& engine) : engine_(&engine) {
    engine.AddSystem(*this);
}

NavigationSystem::~NavigationSystem() {
    // Agents may outlive the system. With registered_ cleared, a later Remove returns at its first
    // check, and no agent keeps an index into the freed crowd.
    for (auto* a : agents_) {
        a->crowdIndex_ = -1;
        a->placed_ = false;
        a->registered_ = false;
    }
    dtFreeCrowd(crowd_);
    if (engine_) engine_->RemoveSystem(*this);
}

NavigationSystem* NavigationSystem::Find() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (auto& s : Systems())
        if (s->engine_ == e) return s.get();
    return nullptr;
}

NavigationSystem& NavigationSystem::Get() {
    if (auto* s = Find()) return *s;
    Engine& e = Engine::Get();
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    Systems().push_back(std::unique_ptr<NavigationSystem>(new NavigationSystem(e)));
    return *Systems().back();
}

void NavigationSystem::EngineStopped() {
    auto& all = Systems();
    auto it = std::find_if(all.begin(), all.end(), [&](auto& s) { return s.get() == this; });
    if (it == all.end()) return;
    // The entry leaves the list before the system is destroyed, so Find no longer returns it while
    // its destructor runs. No member may be touched after the reset.
    auto self = std::move(*it);
    all.erase(it);
    self.reset();  // this system is gone from here on
}

void NavigationSystem::SceneChanged() {
    // The old scene's agents have left; the new scene's mesh is the one its load built.
    crowdStale_ = true;
    mesh_.reset();
    // Stays true when the load left no mesh, which puts off the build until mesh() is first
    // called.
    meshStale_ = true;
    auto& roots = engine_->scene().roots();
    std::shared_ptr<NavMesh> built;
    if (!roots.empty() && Take(roots.front()->serial(), built)) {
        mesh_ = std::move(built);
        meshStale_ = false;
    }
}

std::shared_ptr<NavMesh> NavigationSystem::mesh() {
    if (meshStale_) {
        // Cleared before the build, so a scene that yields no mesh is not built again every frame;
        // the null stands until the scene changes or Rebuild is called.
        meshStale_ = false;
        auto& roots = engine_->scene().roots();
        std::shared_ptr<NavMesh> built;
        if (!roots.empty() && Take(roots.front()->serial(), built))
            mesh_ = std::move(built);
        else
            mesh_ = NavMesh::Build(engine_->scene());
        crowdStale_ = true;
    }
    return mesh_;
}

void NavigationSystem::Rebuild() {
    mesh_ = NavMesh::Build(engine_->scene());
    meshStale_ = false;
    crowdStale_ = true;
}

// --- the crowd ---------------------------------------------------------------------------------

void NavigationSystem::MakeCrowd(int capacity) {
    // Indices belong to the old crowd and mean nothing in the next one. With -1, Update places
    // these agents afresh, and Place marks their destinations to be requested again.
    for (auto* a : agents_) {
        a->crowdIndex_ = -1;
        a->placed_ = false;
    }
    // The old crowd goes before crowdMesh_ is replaced, because Detour holds only a plain pointer
    // to the mesh it walks on.
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    capacity_ = 0;
    crowdMesh_ = mesh_;
    crowdStale_ = false;
    if (!crowdMesh_) return;
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, &crowdMesh_->detour())) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        Debug::Log("Navigation: no room for a crowd of " + std::to_string(capacity) + " agents");
        return;
    }
    // Filter 0 is the one ParamsOf selects through queryFilterType; polygons without this flag bit
    // are closed to the agents.
    crowd_->getEditableFilter(0)->setIncludeFlags(1);
    capacity_ = capacity;
}

// Only lists the agent, once however often it is called. The next Update gives it a place in the
// crowd and sends any destination it already has.
void NavigationSystem::Add(NavMeshAgent& a) {
    if (a.registered_) return;
    a.registered_ = true;
    a.crowdIndex_ = -1;
    a.placed_ = false;
    a.requestPending_ = a.hasDestination_;
    agents_.push_back(&a);
}

void NavigationSystem::Remove(NavMeshAgent& a) {
    if (!a.registered_) return;
    Unplace(a);
    std::erase(agents_, &a);
    a.registered_ = false;
    a.velocity = Vector3(0);
}

void NavigationSystem::Unplace(NavMeshAgent& a) {
    if (crowd_ && a.crowdIndex_ >= 0) crowd_->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.placed_ = false;
}

namespace {
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    // The crowd was set up for radii up to kMaxAgentRadius, so a wider agent is treated as that
    // wide. The ranges below follow the clamped value: radius 0.5 gives 6 and 15.
    p.radius = std::clamp(a.radius, 0.01f, kMaxAgentRadius);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    // A stopped agent keeps its target and path; only its top speed drops to zero, so clearing
    // isStopped lets it walk on.
    p.maxSpeed = a.isStopped ? 0.0f : std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    // Walkers keep out of each other's way by avoidance alone. The crowd's separation push
    // reaches a dozen radii and is stronger than a slow walker's own pace (the teachers walk at
    // 1.5): head-on it holds such a walker for good several metres short of someone standing in
    // its way, and it keeps one hovering short of a destination that has someone near it.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}
}  // namespace

// Takes the point on the ground, without baseOffset, and needs a live crowd. False leaves the
// agent without a slot, and Update tries again next frame.
bool NavigationSystem::Place(NavMeshAgent& a, const Vector3& at) {
    const dtCrowdAgentParams params = ParamsOf(a);
    const float pos[3] = {at.x, at.y, at.z};
    int index = crowd_->addAgent(pos, &params);
    if (index < 0) {
        // Full: a crowd twice the size, everyone placed again (those before this one at once,
        // the rest in their turn).
        std::vector<NavMeshAgent*> placed;
        for (auto* o : agents_)
            if (o->crowdIndex_ >= 0) placed.push_back(o);
        // With 64 slots taken, the 65th agent leads to a crowd of 128. The list above had to be
        // gathered first, since MakeCrowd clears every index.
        MakeCrowd(capacity_ * 2);
        if (!crowd_) return false;
        for (auto* o : placed) {
            const Vector3 p = o->transform().position() - Vector3(0, o->baseOffset, 0);
            Place(*o, p);
        }
        index = crowd_->addAgent(pos, &params);
        if (index < 0) return false;
    }
    const dtCrowdAgent* ag = crowd_->getAgent(index);
    // addAgent hands out a slot even when it finds no polygon near the point, so the slot must be
    // given back here.
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd_->removeAgent(index);
        if (!a.warned_) {
            a.warned_ = true;
            Debug::Log("NavMeshAgent on '" + a.gameObject().path() + "': " + Text(at) +
                       " is not close enough to the navigation mesh to stand on it");
        }
        return false;
    }
    a.crowdIndex_ = index;
    a.placed_ = true;
    // Once it has stood on the mesh, an agent that loses it again is reported again.
    a.warned_ = false;
    a.builtSpeed_ = a.speed;
    a.builtAcceleration_ = a.acceleration;
    a.builtRadius_ = a.radius;
    a.builtHeight_ = a.height;
    a.builtStopped_ = a.isStopped;
    // Standing on the mesh from now on.
    Transform& t = a.transform();
    t.SetPosition(V(ag->npos) + Vector3(0, a.baseOffset, 0));
    // Update compares the transform with this to notice moves made by other code; without it the
    // snap onto the mesh would look like one.
    a.written_ = t.position();
    // A new slot has no target, so the destination must be sent again.
    if (a.hasDestination_) a.requestPending_ = true;
    return true;
}

// Compares the raw fields, not the clamped parameters, and must compare the same ones ParamsOf
// reads, or a change would never reach the crowd.
void NavigationSystem::Tune(NavMeshAgent& a) {
    if (a.builtSpeed_ == a.speed && a.builtAcceleration_ == a.acceleration &&
        a.builtRadius_ == a.radius && a.builtHeight_ == a.height && a.builtStopped_ == a.isStopped)
        return;
    const dtCrowdAgentParams params = ParamsOf(a);
    crowd_->updateAgentParameters(a.crowdIndex_, &params);
    a.builtSpeed_ = a.speed;
    a.builtAcceleration_ = a.acceleration;
    a.builtRadius_ = a.radius;
    a.builtHeight_ = a.height;
    a.builtStopped_ = a.isStopped;
}

void NavigationSystem::Request(NavMeshAgent& a) {
    if (!crowd_ || crowdStale_ || a.crowdIndex_ < 0 || !crowdMesh_) {
        a.requestPending_ = true;  // handed over once the agent stands on the mesh
        return;
    }
    Vector3 at;
    unsigned int ref = 0;
    // The crowd needs a polygon and a point on it, so the destination is snapped first. If nothing
    // is in reach, it is dropped rather than retried each frame.
    if (!crowdMesh_->Nearest(a.destination, kDestinationReach, at, ref)) {
        a.requestPending_ = false;
        a.hasDestination_ = false;
        a.hasPath = a.pathPending = false;
        a.remainingDistance = 0;
        Debug::Log("NavMeshAgent on '" + a.gameObject().path() + "': the destination " +
                   Text(a.destination) + " is not on the navigation mesh");
        return;
    }
    const float target[3] = {at.x, at.y, at.z};
    crowd_->requestMoveTarget(a.crowdIndex_, ref, target);
    a.target_ = at;
    a.requestPending_ = false;
    a.arrived_ = false;
    a.pathPending = true;
}

void NavigationSystem::Stop(NavMeshAgent& a) {
    if (crowd_ && a.crowdIndex_ >= 0) crowd_->resetMoveTarget(a.crowdIndex_);
}

bool NavigationSystem::Warp(NavMeshAgent& a, const Vector3& position) {
    auto m = mesh();
    Vector3 at;
    unsigned int ref = 0;
    if (!m || !m->Nearest(position, kDestinationReach, at, ref)) {
        Debug::Log("NavMeshAgent on '" + a.gameObject().path() + "': cannot warp to " +
                   Text(position) + ", it is not on the navigation mesh");
        return false;
    }
    Transform& t = a.transform();
    t.SetPosition(at + Vector3(0, a.baseOffset, 0));
    // Recorded as the system's own write, so the next Update does not take the warp for a move by
    // code.
    a.written_ = t.position();
    if (a.crowdIndex_ >= 0) {
        Unplace(a);
        // With a stale crowd the agent stays unplaced, and Update places it from the transform
        // just set.
        if (crowd_ && !crowdStale_) Place(a, at);
    }
    return true;
}

void NavigationSystem::Follow(NavMeshAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    Transform& t = a.transform();
    const Vector3 at = V(ag->npos);
    t.SetPosition(at + Vector3(0, a.baseOffset, 0));
    a.written_ = t.position();
    a.velocity = V(ag->vel);

    // Height is left out so that slopes do not tilt the agent.
    const Vector3 flat(a.velocity.x, 0, a.velocity.z);
    if (a.updateRotation && dt > 0 && glm::length(flat) > 0.1f) {
        const Quaternion now = t.rotation();
        const Quaternion want = math::LookRotation(flat);
        // A quaternion and its negative are the same rotation, hence fabs; min keeps rounding from
        // pushing acos out of its range.
        const float angle =
            glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(glm::dot(now, want)))));
        const float turn = std::max(a.angularSpeed, 0.0f) * dt;
        // Turns at most angularSpeed degrees per second: at 120 and dt 0.05 that is 6 degrees, so
        // a 90 degree turn advances by 6/90 this frame.
        t.SetRotation(angle <= turn || angle < 1e-3f ? want : glm::slerp(now, want, turn / angle));
    }

    if (!a.hasDestination_) {
        a.pathPending = a.hasPath = false;
        a.remainingDistance = 0;
        return;
    }
    if (a.requestPending_ || Searching(ag->targetState)) {
        a.pathPending = true;
        return;
    }
    a.pathPending = false;
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        a.hasPath = true;
        // Along the corners the crowd steers by, then on to the end of the path.
        float left = 0;
        Vector3 from = at;
        for (int i = 0; i < ag->ncorners; ++i) {
            const Vector3 c = V(&ag->cornerVerts[i * 3]);
            left += glm::length(c - from);
            from = c;
        }
        const Vector3 end = V(ag->corridor.getTarget());
        // The crowd knows only the next few corners. If the last is not the path's end, a straight
        // line covers the rest, which makes the distance an estimate: from (0,0,0) by (3,0,0) and
        // (3,0,4) to an end at (3,0,10) it is 3 + 4 + 6 = 13.
        if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
            left += glm::length(end - from);
        a.remainingDistance = left;
        if (left <= std::max(a.stoppingDistance, kArrived)) {
            // Dropping the target takes the agent out of the VALID state, so later frames reach
            // the arrived_ branch and measure straight to target_.
            crowd_->resetMoveTarget(a.crowdIndex_);
            a.arrived_ = true;
            // The corridor's end can differ from the requested point when only part of the way
            // could be found.
            a.target_ = end;
        }
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        a.hasPath = false;
        a.remainingDistance = 0;
    } else if (a.arrived_) {
        a.remainingDistance = glm::length(a.target_ - at);
    }
}

void NavigationSystem::Update(float dt) {
    if (agents_.empty()) return;
    auto m = mesh();
    if (!m) {
        for (auto* a : agents_)
            if (!a->warned_) {
                a->warned_ = true;
                Debug::Log("NavMeshAgent on '" + a->gameObject().path() +
                           "': the scene has no navigation mesh to walk on");
            }
        return;
    }
    // Comparing the pointers also catches a mesh replaced since the crowd was made.
    if (crowdStale_ || crowdMesh_ != m || !crowd_) {
        // Doubles from 64 until every agent fits: 65 agents get 128 slots.
        int capacity = 64;
        while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
        MakeCrowd(capacity);
        if (!crowd_) return;
    }
    // Walks a copy, so a change to agents_ during the loop cannot invalidate its iterators.
    for (auto* a : std::vector<NavMeshAgent*>(agents_)) {
        const Vector3 here = a->transform().position();
        // Anything beyond a millimetre from the last written position counts as a move; the agent
        // gives up its slot and is placed where it now stands.
        if (a->crowdIndex_ >= 0 && glm::length(here - a->written_) > 1e-3f)
            Unplace(*a);  // moved by code
        if (a->crowdIndex_ < 0 && !Place(*a, here - Vector3(0, a->baseOffset, 0))) continue;
        Tune(*a);
        if (a->requestPending_) Request(*a);
    }
    // With dt zero the crowd stands still, but Follow still brings the agents' fields up to date.
    if (dt > 0) crowd_->update(dt, nullptr);
    for (auto* a : agents_)
        if (a->crowdIndex_ >= 0) Follow(*a, dt);
}

void NavigationSystem::ProcessInput() {
    Update(static_cast<float>(Time::deltaTime));
}

}  // namespace bb
