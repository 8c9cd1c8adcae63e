/*
 * Makes new objects from a template or from a living object. A living object is first serialized
 * to scene-file JSON and then built by the same SceneBuilder that loads files, so copying follows
 * the loader's rules. Both ways end in Place, which hands the finished tree to the engine. When a
 * build fails, its issues are logged and the caller gets an empty Ref.
 */
#include "platform/scene/instantiate.h"

#include <unordered_set>

#include "platform/core/log.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template_data.h"

namespace bb {
namespace {

// Writes references as ids for the builder to resolve. The whole tree is collected before anything
// is written, so a reference to a child that comes later already counts as inside. An object with
// serial 12 is \"#12\" inside the tree and \"@12\" outside it.
class CopyContext : public DumpContext {
  public:
    CopyContext(const GameObject& root, std::unordered_map<std::string, GameObject*>* outside)
        : outside_(outside) {
        Collect(root);
    }
    Json RefTo(const Object* target) override {
        if (!target) return nullptr;
        const GameObject* g = dynamic_cast<const GameObject*>(target);
        const Component* c = dynamic_cast<const Component*>(target);
        if (c) g = &c->gameObject();
        if (!g) return nullptr;
        std::string id;
        if (inside_.count(g)) {
            id = "#" + std::to_string(g->serial());
        } else {
            id = "@" + std::to_string(g->serial());
            // The id alone cannot lead back to an object outside the tree, so the pointer is kept
            // for the lookup in Copy. With a null map only the id is written.
            if (outside_) (*outside_)[id] = const_cast<GameObject*>(g);
        }
        Json r{{"ref", id}};
        if (c) r["component"] = c->typeName();
        return r;
    }

  private:
    void Collect(const GameObject& g) {
        inside_.insert(&g);
        for (auto& ch : g.children()) Collect(*ch);
    }
    std::unordered_set<const GameObject*> inside_;
    std::unordered_map<std::string, GameObject*>* outside_;
};

Json WriteObject(const GameObject& g, DumpContext& ctx) {
    Json o;
    o["id"] = "#" + std::to_string(g.serial());
    o["name"] = g.name();
    o["tag"] = g.tag();
    o["active"] = g.activeSelf();
    const Transform& t = g.transform();
    Vector3 p = t.localPosition(), s = t.localScale();
    o["transform"] = Json{{"position", {p.x, p.y, p.z}},
                          {"rotation", ToJson(t.localRotation(), ctx)},
                          {"scale", {s.x, s.y, s.z}}};
    Json comps = Json::array();
    for (auto& c : g.components()) {
        if (c->destroyed() || dynamic_cast<const Transform*>(c.get())) continue;
        if (!c->type().registered) continue;  // code-only helpers have no fields to copy
        Json cj{{"type", c->typeName()}};
        Json fields = Json::object();
        // No field is filtered out here, unlike in the scene dump, so an \"enabled\" field travels
        // with the others.
        c->type().ForEachField([&](const TypeInfo& owner, const FieldInfo& f) {
            void* self = owner.cast ? owner.cast(c.get()) : c.get();
            f.write(self, ctx, fields[f.name]);
        });
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    Json kids = Json::array();
    // A child already waiting to be destroyed is left out together with everything below it.
    for (auto& ch : g.children())
        if (!ch->pendingDestroy()) kids.push_back(WriteObject(*ch, ctx));
    o["children"] = std::move(kids);
    return o;
}

// A null tree means the build failed and was logged, so nothing reaches the engine. The pose goes
// along with the adoption rather than being set afterwards, because Awake and OnEnable run inside
// it.
Ref<GameObject> Place(std::unique_ptr<GameObject> g, Transform* parent, const Engine::Pose* pose) {
    if (!g) return {};
    return Ref<GameObject>(&Engine::Get().Adopt(std::move(g), parent, pose));
}

std::unique_ptr<GameObject> BuildTemplate(const Template& t) {
    if (!t) {
        Debug::Log("Instantiate: the template " + (t.name.empty()
                                                       ? std::string("reference is empty")
                                                       : "\"" + t.name + "\" is not loaded"));
        return nullptr;
    }
    SceneBuilder b(t.data->file, SceneManager::Templates());
    auto g = b.BuildTemplate(*t.data);
    if (!g)
        for (auto& i : b.issues()) Debug::Log(i.Format());
    return g;
}

std::unique_ptr<GameObject> Copy(const GameObject& original) {
    std::unordered_map<std::string, GameObject*> outside;
    Json j = SerializeTree(original, &outside);
    j["name"] = original.name() + "(Clone)";
    SceneBuilder b("copy of '" + original.path() + "'", SceneManager::Templates());
    // Called while BuildObject binds references, for ids the copied tree does not hold. It
    // captures the map by reference, so the map has to outlive the build.
    b.externalLookup = [&](const std::string& id) -> GameObject* {
        auto it = outside.find(id);
        return it == outside.end() ? nullptr : it->second;
    };
    auto g = b.BuildObject(j, "object");
    if (!g)
        for (auto& i : b.issues()) Debug::Log(i.Format());
    return g;
}
}  // namespace

Json SerializeTree(const GameObject& root, std::unordered_map<std::string, GameObject*>* outside) {
    CopyContext ctx(root, outside);
    return WriteObject(root, ctx);
}

Ref<GameObject> Instantiate(const Template& original, Transform* parent) {
    return Place(BuildTemplate(original), parent, nullptr);
}

Ref<GameObject> Instantiate(const Template& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent) {
    const Engine::Pose pose{position, rotation};
    return Place(BuildTemplate(original), parent, &pose);
}

Ref<GameObject> Instantiate(const GameObject& original, Transform* parent) {
    return Place(Copy(original), parent, nullptr);
}

Ref<GameObject> Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent) {
    const Engine::Pose pose{position, rotation};
    return Place(Copy(original), parent, &pose);
}

}  // namespace bb
