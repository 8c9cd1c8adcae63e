#include "platform/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/gui.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace bb {
namespace {
Engine* g_current = nullptr;
constexpr int kList(HookList l) {
    return static_cast<int>(l);
}

struct ListSpec {
    HookList list;
    uint32_t bit;
};
constexpr ListSpec kLists[] = {{HookList::Update, kHookUpdate},
                               {HookList::FixedUpdate, kHookFixedUpdate},
                               {HookList::LateUpdate, kHookLateUpdate},
                               {HookList::OnGUI, kHookOnGUI}};
}  // namespace

// --- Scene -----------------------------------------------------------------------------------

Scene::~Scene() = default;

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> g) {
    roots_.push_back(std::move(g));
    return *roots_.back();
}

// --- Engine ----------------------------------------------------------------------------------

Engine::Engine() : scene_(std::make_unique<Scene>("")) {
    Registry::Finalize();
    previous_ = g_current;
    g_current = this;
    Time::Reset();
    Input::Reset();
}

Engine::~Engine() {
    // Objects go first so their OnDestroy still finds the engine; sequences after, unrun.
    ReportRepeats();
    // A blank scene stands in while the last one goes, so a hook that asks for the running
    // scene (to put back the ambient light, say) finds one and not an empty pointer.
    auto old = std::move(scene_);
    scene_ = std::make_unique<Scene>("");
    for (auto& r : old->roots_) DestroyNow(*r);
    old->roots_.clear();
    scheduler_.Clear();
    for (auto* s : std::vector<System*>(systems_))
        Guard(nullptr, "EngineStopped", [&] { s->EngineStopped(); });
    g_current = previous_;
}

Engine* Engine::Current() {
    return g_current;
}

Engine& Engine::Get() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

void Engine::AddSystem(System& s) {
    if (std::find(systems_.begin(), systems_.end(), &s) == systems_.end()) systems_.push_back(&s);
}

void Engine::RemoveSystem(System& s) {
    std::erase(systems_, &s);
}

void Engine::Frame(double realDt) {
    if (!(realDt >= 0)) realDt = 0;
    realDt = std::min(realDt, Time::kMaxRealDelta);
    Time::frameCount++;
    Time::unscaledDeltaTime = realDt;
    Time::unscaledTime += realDt;
    const double dt = realDt * std::max(0.0, Time::timeScale);
    Time::deltaTime = dt;
    Time::time += dt;

    // 1. Scene loads.
    for (auto* s : std::vector<System*>(systems_))
        Guard(nullptr, "BeginFrame", [&] { s->BeginFrame(); });

    // 2. Start.
    RunStarts();

    // 3. Fixed steps.
    fixedAccumulator_ += dt;
    const double fdt = Time::fixedDeltaTime;
    while (fdt > 0 && fixedAccumulator_ >= fdt - Time::kEpsilon) {
        fixedAccumulator_ -= fdt;
        Time::fixedTime += fdt;
        Time::inFixedStep = true;
        Time::deltaTime = fdt;
        RunList(HookList::FixedUpdate, &Component::FixedUpdate, "FixedUpdate");
        for (auto* s : std::vector<System*>(systems_))
            Guard(nullptr, "physics step", [&] { s->FixedStep(fdt); });
        scheduler_.RunFixed();
        Time::inFixedStep = false;
        Time::deltaTime = dt;
    }

    // 4. Input.
    Input::BeginFrame();
    for (auto* s : std::vector<System*>(systems_))
        Guard(nullptr, "input", [&] { s->ProcessInput(); });

    // 5. Update.
    RunList(HookList::Update, &Component::Update, "Update");

    // 6. Sequences and delayed calls.
    scheduler_.RunDue();

    // 7. LateUpdate and drawing.
    RunList(HookList::LateUpdate, &Component::LateUpdate, "LateUpdate");
    if (guiEnabled) {
        GUI::Items().clear();
        RunList(HookList::OnGUI, &Component::OnGUI, "OnGUI");
    }
    for (auto* s : std::vector<System*>(systems_)) Guard(nullptr, "Draw", [&] { s->Draw(); });

    // 8. End of frame.
    scheduler_.RunEndOfFrame();
    FlushDestroys();
    if (onFrameEnd) onFrameEnd();
}

void Engine::RunFrames(int n, double dt) {
    for (int i = 0; i < n && !quitRequested; ++i) Frame(dt);
}

void Engine::RunStarts() {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& r : queue) {
        auto* c = static_cast<Component*>(r.object());
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy_)
            continue;
        c->started_ = true;
        Refresh(*c);
        if (c->hooks_ & kHookStart) Guard(c, "Start", [&] { c->Start(); });
    }
}

void Engine::RunList(HookList which, void (Component::*hook)(), const char* name) {
    auto& list = lists_[kList(which)];
    const size_t n = list.size();  // components listed during the walk act from the next run
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->runnable_) {
            try {
                (c->*hook)();
            } catch (...) {
                Report(c, name, std::current_exception());
            }
        }
    }
    if (holes_[kList(which)] > 0) Compact(which);
}

void Engine::Compact(HookList which) {
    auto& list = lists_[kList(which)];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[i]->slots_[kList(which)] = static_cast<int32_t>(out);
        list[out++] = list[i];
    }
    list.resize(out);
    holes_[kList(which)] = 0;
}

void Engine::Refresh(Component& c) {
    c.runnable_ = c.enabled_ && c.started_ && !c.destroyed_ && c.owner_->activeInHierarchy_;
}

// --- adoption and activation -----------------------------------------------------------------

void Engine::List(Component& c) {
    for (auto& entry : kLists) {
        if (!(c.hooks_ & entry.bit) || c.slots_[kList(entry.list)] >= 0) continue;
        auto& list = lists_[kList(entry.list)];
        c.slots_[kList(entry.list)] = static_cast<int32_t>(list.size());
        list.push_back(&c);
    }
}

void Engine::OnAttached(Component& c) {
    List(c);
    if (c.owner_->activeInHierarchy_) Activate(c);
}

// Adoption is two passes. The first joins the whole tree to the engine (hook lists, tags,
// activeInHierarchy) without running anything; the second wakes it in file order. So from its
// first Awake a component finds any object of the tree by tag, and sees its references active.
void Engine::AdoptTree(GameObject& top, bool parentActive, std::vector<RefBase>& order) {
    // Trees made in code can be far deeper than the stack allows recursion for.
    std::vector<GameObject*> all;
    CollectSubtree(top, all);
    for (auto* g : all) {
        const bool above = g == &top ? parentActive : g->parent_->activeInHierarchy_;
        g->engine_ = this;
        g->activeInHierarchy_ = above && g->activeSelf_;
        if (g->tag_ != "Untagged") tags_[g->tag_][g->serial()] = g;
        for (auto& c : g->components_) List(*c);
        order.emplace_back(g);
    }
}

void Engine::Wake(const std::vector<RefBase>& order) {
    for (auto& r : order) {
        auto* g = static_cast<GameObject*>(r.object());
        // Index loop: a hook may add components to this object, or switch it off again.
        for (size_t i = 0; g && g->activeInHierarchy_ && i < g->components_.size(); ++i)
            Activate(*g->components_[i]);
    }
}

GameObject& Engine::Adopt(std::unique_ptr<GameObject> g, Transform* parent, const Pose* pose) {
    GameObject& ref = *g;
    if (parent) {
        ref.parent_ = &parent->gameObject();
        ref.parent_->children_.push_back(std::move(g));
    } else {
        scene_->roots_.push_back(std::move(g));
    }
    // Placed before it wakes, so Awake already sees where it stands.
    if (pose) ref.transform().SetPositionAndRotation(pose->position, pose->rotation);
    std::vector<RefBase> order;
    AdoptTree(ref, ref.parent_ ? ref.parent_->activeInHierarchy_ : true, order);
    Wake(order);
    return ref;
}

void Engine::ReplaceScene(std::unique_ptr<Scene> next) {
    auto old = std::move(scene_);
    scene_ = std::make_unique<Scene>(next ? next->name() : "");
    ReportRepeats();
    // The old scene is gone before the new one wakes: OnDisable everywhere, then OnDestroy.
    // Objects made by those hooks land in the fresh scene; they belong to the old one and go
    // with it, round after round, until a teardown makes nothing new.
    for (int round = 0; round < 64 && !old->roots_.empty(); ++round) {
        for (auto& r : old->roots_) Propagate(*r, false);
        for (auto& r : old->roots_) DestroyNow(*r);
        old->roots_ = std::move(scene_->roots_);
        scene_->roots_.clear();
    }
    if (!old->roots_.empty())
        Debug::Log("Scene change: objects kept making objects as they were destroyed; dropped");
    for (auto& r : old->roots_) DestroyNow(*r);
    old->roots_.clear();
    scene_->roots_.clear();
    // Destroys queued for the old scene refer to objects that no longer exist.
    destroyQueue_.clear();

    if (next) {
        scene_->name_ = next->name_;
        for (auto& r : next->roots_) scene_->roots_.push_back(std::move(r));
        next->roots_.clear();
        std::vector<RefBase> order;
        for (auto& r : scene_->roots_) AdoptTree(*r, true, order);
        Wake(order);
    }
    for (auto* s : std::vector<System*>(systems_))
        Guard(nullptr, "SceneChanged", [&] { s->SceneChanged(); });
}

void Engine::OnActiveChanged(GameObject& g) {
    Propagate(g, g.parent_ ? g.parent_->activeInHierarchy_ : true);
}

void Engine::EndRoutines(GameObject& g) {
    for (auto& c : g.components_) scheduler_.StopAllOf(*c);
}

// Marks the objects whose activeInHierarchy changes, parents first, without running a hook.
void Engine::Mark(GameObject& top, bool parentActive, std::vector<RefBase>& changed) {
    // Depth first with a stack of our own, children in sibling order: a deep tree made in code
    // must not run the call stack out.
    std::vector<std::pair<GameObject*, bool>> stack{{&top, parentActive}};
    while (!stack.empty()) {
        auto [g, above] = stack.back();
        stack.pop_back();
        const bool now = above && g->activeSelf_;
        if (now == g->activeInHierarchy_) continue;
        g->activeInHierarchy_ = now;
        changed.emplace_back(g);
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
            stack.emplace_back(it->get(), now);
    }
}

// Like adoption, a change of activity is settled for the whole subtree before the first
// OnEnable or OnDisable runs; each object is then checked again as its turn comes, since a hook
// may have switched it back.
void Engine::Propagate(GameObject& g, bool parentActive) {
    std::vector<RefBase> changed;
    Mark(g, parentActive, changed);
    if (changed.empty()) return;
    if (g.activeInHierarchy_) {
        Wake(changed);
        return;
    }
    for (auto& r : changed) {
        auto* o = static_cast<GameObject*>(r.object());
        if (!o || o->activeInHierarchy_) continue;
        EndRoutines(*o);
        for (size_t i = 0; i < o->components_.size() && !o->activeInHierarchy_; ++i)
            Deactivate(*o->components_[i]);
    }
}

void Engine::Activate(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        if (c.hooks_ & kHookAwake) Guard(&c, "Awake", [&] { c.Awake(); });
        if (!c.owner_->activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enableCalled_) {
        c.enableCalled_ = true;
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
        if (c.hooks_ & kHookOnEnable) Guard(&c, "OnEnable", [&] { c.OnEnable(); });
    }
    Refresh(c);
}

void Engine::Deactivate(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        Refresh(c);
        if (c.hooks_ & kHookOnDisable) Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    Refresh(c);
}

void Engine::OnEnabledChanged(Component& c) {
    if (!c.owner_->activeInHierarchy_) {
        Refresh(c);
        return;
    }
    if (c.enabled_)
        Activate(c);
    else
        Deactivate(c);
}

void Engine::OnTagChanged(GameObject& g, const std::string& oldTag) {
    if (oldTag != "Untagged") {
        auto it = tags_.find(oldTag);
        if (it != tags_.end()) it->second.erase(g.serial());
    }
    if (g.tag_ != "Untagged") tags_[g.tag_][g.serial()] = &g;
}

// --- lookups ---------------------------------------------------------------------------------

GameObject* Engine::FindWithTag(std::string_view tag) const {
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return nullptr;
    for (auto& [serial, g] : it->second)
        if (g->activeInHierarchy_ && !g->pendingDestroy_) return g;
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return out;
    for (auto& [serial, g] : it->second)
        if (g->activeInHierarchy_ && !g->pendingDestroy_) out.push_back(g);
    return out;
}

GameObject* Engine::FindByPath(std::string_view path, bool includeInactive) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : scene_->roots_) {
        if (r->name() != first || r->pendingDestroy_) continue;
        GameObject* g = r.get();
        if (slash != std::string_view::npos) {
            auto t = g->transform().Find(path.substr(slash + 1));
            g = t ? &t->gameObject() : nullptr;
        }
        if (g && (includeInactive || g->activeInHierarchy_)) return g;
    }
    return nullptr;
}

GameObject* Engine::FindByName(std::string_view name) const {
    std::function<GameObject*(GameObject&)> walk = [&](GameObject& g) -> GameObject* {
        if (!g.activeInHierarchy_ || g.pendingDestroy_) return nullptr;
        if (g.name() == name) return &g;
        for (auto& ch : g.children_)
            if (auto* f = walk(*ch)) return f;
        return nullptr;
    };
    for (auto& r : scene_->roots_)
        if (auto* f = walk(*r)) return f;
    return nullptr;
}

// --- destruction -----------------------------------------------------------------------------

void Engine::Destroy(Object& target) {
    QueueDestroy(target);
}

void Engine::Destroy(Object& target, double delay) {
    if (delay <= 0)
        QueueDestroy(target);
    else
        scheduler_.DestroyLater(target, delay);
}

void Engine::QueueDestroy(Object& target) {
    if (auto* g = dynamic_cast<GameObject*>(&target)) {
        if (g->pendingDestroy_) return;
        std::vector<GameObject*> all;
        CollectSubtree(*g, all);
        // Sequences end now, so none resumes between this call and the end of the frame; a
        // sequence that destroyed its own object finishes the step it is in.
        for (auto* o : all) {
            o->pendingDestroy_ = true;
            EndRoutines(*o);
        }
        destroyQueue_.emplace_back(g);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::Log(
                "Destroying the transform component is not allowed. Destroy the game "
                "object instead, on '" +
                c->gameObject().path() + "'");
            return;
        }
        scheduler_.StopAllOf(*c);
        destroyQueue_.emplace_back(c);
    }
}

void Engine::CollectSubtree(GameObject& top, std::vector<GameObject*>& out) {
    // Parents before children, siblings in order, without recursion.
    std::vector<GameObject*> stack{&top};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g);
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
            stack.push_back(it->get());
    }
}

void Engine::FlushDestroys() {
    // OnDestroy may destroy more; those go in the same flush.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : queue) {
            Object* o = r.object();
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(*c);
            }
        }
    }
}

void Engine::Unlist(Component& c) {
    for (int l = 0; l < kList(HookList::Count); ++l) {
        if (c.slots_[l] < 0) continue;
        lists_[l][c.slots_[l]] = nullptr;
        c.slots_[l] = -1;
        holes_[l]++;
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    GameObject& g = *c.owner_;
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        if (c.hooks_ & kHookOnDisable) Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_ && (c.hooks_ & kHookOnDestroy)) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
    c.destroyed_ = true;
    c.runnable_ = false;
    scheduler_.StopAllOf(c);
    Unlist(c);
    c.Kill();
    auto it = std::find_if(g.components_.begin(), g.components_.end(),
                           [&](auto& p) { return p.get() == &c; });
    if (it != g.components_.end()) g.components_.erase(it);
}

void Engine::DestroyNow(GameObject& root) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    // A live subtree first goes inactive (OnDisable), then each awoken component hears
    // OnDestroy, children after parents as mainstream engines do.
    if (root.engine_ && root.activeInHierarchy_) {
        root.activeSelf_ = false;
        Propagate(root, false);
    }
    for (auto* g : all) {
        g->pendingDestroy_ = true;
        if (!g->engine_) continue;
        for (auto& c : g->components_) {
            scheduler_.StopAllOf(*c);
            if (c->awoken_ && !c->destroyed_ && (c->hooks_ & kHookOnDestroy))
                Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    // An OnDestroy may have made children under the dying tree: they go with it, not left
    // listed in the hook lists after their memory is gone.
    all.clear();
    CollectSubtree(root, all);
    for (auto* g : all) {
        for (auto& c : g->components_) {
            c->destroyed_ = true;
            c->runnable_ = false;
            scheduler_.StopAllOf(*c);
            Unlist(*c);
            c->Kill();
        }
        if (g->engine_ && g->tag_ != "Untagged") {
            auto it = tags_.find(g->tag_);
            if (it != tags_.end()) it->second.erase(g->serial());
        }
        g->engine_ = nullptr;
        g->Kill();
    }
    // Release the memory: detach the root from whoever owns it.
    auto* owner = root.parent_ ? &root.parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!owner) return;
    auto it = std::find_if(owner->begin(), owner->end(), [&](auto& p) { return p.get() == &root; });
    if (it != owner->end()) {
        auto keep = std::move(*it);
        owner->erase(it);
    }
}

// --- dispatch helpers ------------------------------------------------------------------------

void Engine::SendTrigger(GameObject& g, Hook hook, Collider& other) {
    if (!g.activeInHierarchy_) return;
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component* c = g.components_[i].get();
        if (c->destroyed_ || !(c->hooks_ & hook)) continue;
        switch (hook) {
            case kHookTriggerEnter:
                Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
                break;
            case kHookTriggerStay:
                Guard(c, "OnTriggerStay", [&] { c->OnTriggerStay(other); });
                break;
            case kHookTriggerExit:
                Guard(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
                break;
            default:
                break;
        }
        if (!g.activeInHierarchy_) return;
    }
}

void Engine::SendCollision(GameObject& g, Collision& col) {
    if (!g.activeInHierarchy_) return;
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component* c = g.components_[i].get();
        if (c->destroyed_ || !(c->hooks_ & kHookCollisionEnter)) continue;
        Guard(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(col); });
        if (!g.activeInHierarchy_) return;
    }
}

bool Engine::CallOp(Component& c, const OpInfo& op, const Value& arg, const char* what) {
    void* self = c.type().cast ? c.type().cast(&c) : &c;
    return Guard(&c, what, [&] { op.call(self, arg); });
}

namespace {
// "LevelManager.Start on 'Managers/Level'", or "a timed sequence of LevelManager on '...'".
std::string Where(const Component* context, const char* what) {
    if (!context) return what;
    std::string w = std::string(what).find(' ') != std::string::npos
                        ? std::string(what) + " of " + context->typeName()
                        : context->typeName() + "." + what;
    return w + " on '" + context->gameObject().path() + "'";
}
}  // namespace

void Engine::Report(Component* context, const char* what, std::exception_ptr e) {
    const std::string where = Where(context, what);
    try {
        std::rethrow_exception(e);
    } catch (const MissingReference& m) {
        // A reference read every frame would fill the log: one line per field, component and
        // hook, and the repeats counted for ReportRepeats.
        std::string line = DescribeMissing(m.handle(), context, what);
        auto [it, fresh] = missingSeen_.try_emplace(line, 0);
        if (fresh) {
            missingOrder_.push_back(line);
            Debug::Log(line);
        } else {
            ++it->second;
        }
    } catch (const ArgumentError& a) {
        Debug::Log("Failed to call " + where + ": " + a.what());
    } catch (const std::exception& x) {
        Debug::Log("Exception in " + where + ": " + x.what());
    } catch (...) {
        Debug::Log("Exception in " + where);
    }
}

void Engine::ReportRepeats() {
    for (auto& line : missingOrder_) {
        const long long n = missingSeen_[line];
        if (n > 0) Debug::Log(line + ": repeated " + std::to_string(n) + " more times");
    }
    missingOrder_.clear();
    missingSeen_.clear();
}

std::string Engine::DescribeMissing(const void* handle, Component* context,
                                    const char* what) const {
    std::string field;
    const Component* holder = nullptr;
    auto search = [&](Component& c) {
        bool found = false;
        c.type().ForEachField([&](const TypeInfo& owner, const FieldInfo& f) {
            if (found) return;
            void* self = owner.cast ? owner.cast(&c) : &c;
            f.visit(
                self,
                [&](RefBase& r, const std::string& path) {
                    if (!found && static_cast<const void*>(&r) == handle) {
                        found = true;
                        field = path;
                    }
                },
                f.name);
        });
        if (found) holder = &c;
        return found;
    };
    // The running component's own fields first, then class-wide fields, then anyone's.
    bool found = context && search(*context);
    if (!found) {
        for (auto* t : Registry::All()) {
            for (auto& s : t->statics)
                if (s.ref == handle) {
                    field = t->name + "." + s.name;
                    found = true;
                }
            if (found) break;
        }
        if (found) {
            std::string line = "MissingReference: the class-wide field '" + field + "' is empty";
            if (context) line += " (in " + Where(context, what) + ")";
            return line;
        }
    }
    if (!found) {
        std::function<bool(GameObject&)> walk = [&](GameObject& g) {
            for (auto& c : g.components_)
                if (search(*c)) return true;
            for (auto& ch : g.children_)
                if (walk(*ch)) return true;
            return false;
        };
        for (auto& r : scene_->roots_)
            if (walk(*r)) break;
    }
    std::string line;
    if (holder) {
        line = "MissingReference: the field '" + field + "' of " + holder->typeName() + " on '" +
               holder->gameObject().path() + "' is empty";
        if (context && context != holder)
            line += " (in " + Where(context, what) + ")";
        else
            line += std::string(" (in ") + what + ")";
    } else {
        line = "MissingReference: an empty reference was used in " + Where(context, what);
    }
    return line;
}

// --- shortcuts -------------------------------------------------------------------------------

void Destroy(Object& target) {
    Engine::Get().Destroy(target);
}
void Destroy(Object& target, double delay) {
    Engine::Get().Destroy(target, delay);
}
void Destroy(const RefBase& target) {
    if (auto* o = target.object()) Engine::Get().Destroy(*o);
}
void Destroy(const RefBase& target, double delay) {
    if (auto* o = target.object()) Engine::Get().Destroy(*o, delay);
}

}  // namespace bb
