/*
 * Writes a scene as JSON by walking each root depth first. The objects form one flat list in which
 * a parent comes before its children, and the paths alone show the tree. PathContext turns
 * references met in component fields into paths, so a cycle of references cannot make the walk run
 * on.
 */
#include "platform/scene/dump.h"

#include "platform/core/time.h"

namespace bb {
namespace {
class PathContext : public DumpContext {
  public:
    Json RefTo(const Object* target) override {
        if (!target) return nullptr;
        if (auto* g = dynamic_cast<const GameObject*>(target)) return Json{{"ref", g->path()}};
        if (auto* c = dynamic_cast<const Component*>(target))
            return Json{{"ref", c->gameObject().path()}, {"component", c->typeName()}};
        return nullptr;
    }
};

Json Vec(const Vector3& v) {
    return Json::array({v.x, v.y, v.z});
}

void DumpObject(const GameObject& g, PathContext& ctx, Json& out) {
    Json o;
    o["path"] = g.path();
    o["name"] = g.name();
    o["activeSelf"] = g.activeSelf();
    o["activeInHierarchy"] = g.activeInHierarchy();
    o["tag"] = g.tag();
    o["position"] = Vec(g.transform().position());
    o["rotation"] = Vec(g.transform().eulerAngles());
    o["localPosition"] = Vec(g.transform().localPosition());
    o["localScale"] = Vec(g.transform().localScale());
    Json comps = Json::array();
    for (auto& c : g.components()) {
        // The Transform is left out because its values already stand on the object itself.
        if (c->destroyed() || dynamic_cast<const Transform*>(c.get())) continue;
        Json cj{{"type", c->typeName()}, {"enabled", c->enabled()}};
        Json fields = Json::object();
        c->type().ForEachField([&](const TypeInfo& owner, const FieldInfo& f) {
            // Already written beside the type, so it is not repeated among the fields.
            if (f.name == "enabled") return;
            // A field may belong to a base type, and its writer expects a pointer to that type, so
            // the component is cast to the owner first.
            void* self = owner.cast ? owner.cast(c.get()) : c.get();
            f.write(self, ctx, fields[f.name]);
        });
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    out.push_back(std::move(o));
    for (auto& ch : g.children()) DumpObject(*ch, ctx, out);
}
}  // namespace

Json DumpScene(const Scene& scene) {
    PathContext ctx;
    Json objects = Json::array();
    for (auto& r : scene.roots()) DumpObject(*r, ctx, objects);
    return Json{{"scene", scene.name()},
                {"frame", Time::frameCount},
                {"time", Time::time},
                {"objects", std::move(objects)}};
}

}  // namespace bb
