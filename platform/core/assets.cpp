/*
 * Converts template and asset fields between JSON and their in-memory form, where null stands for
 * an empty field in both directions. Reading clears the field first, so a malformed value leaves
 * it empty and reports an error through the LoadContext.
 */
#include "platform/core/assets.h"

#include "platform/core/json.h"

namespace bb {

void Codec<Template>::Read(Template& out, const Json& v, LoadContext& ctx,
                           const std::string& path) {
    out = Template{};
    if (v.is_null()) return;
    // The size test makes the key the only one allowed, so an extra key beside it is an error and
    // not silently dropped.
    if (!v.is_object() || v.size() != 1 || !v.contains("template") || !v["template"].is_string()) {
        ctx.Error(path, "expected a template as { \"template\": NAME }, found " + Describe(v));
        return;
    }
    out.name = v["template"].get<std::string>();
    out.data = ctx.LoadTemplate(path, out.name);
}

void Codec<Template>::Write(const Template& t, DumpContext&, Json& out) {
    // The name decides, not the data, so a template with a name but null data still writes its
    // name.
    out = t.name.empty() ? Json(nullptr) : Json{{"template", t.name}};
}

void Codec<Asset>::Read(Asset& out, const Json& v, LoadContext& ctx, const std::string& path) {
    out = Asset{};
    if (v.is_null()) return;
    if (!v.is_object() || v.size() != 1 || !v.contains("asset") || !v["asset"].is_string()) {
        ctx.Error(path, "expected an asset as { \"asset\": PATH }, found " + Describe(v));
        return;
    }
    out.path = ctx.ResolveAsset(path, v["asset"].get<std::string>());
}

void Codec<Asset>::Write(const Asset& a, DumpContext&, Json& out) {
    out = a.path.empty() ? Json(nullptr) : Json{{"asset", a.path}};
}

}  // namespace bb
