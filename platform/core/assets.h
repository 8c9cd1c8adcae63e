#pragma once
// Field types that point outside the scene file: templates (prefabs) and asset files.
#include <memory>
#include <string>

#include "platform/core/codecs.h"

namespace bb {

// A parsed template file; built into objects by the scene module's Instantiate.
struct Template {
    std::string name;
    std::shared_ptr<const TemplateData> data;
    explicit operator bool() const { return data != nullptr; }
};

// A sound, sprite, material or other file under the assets folder, by its relative path.
struct Asset {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    friend bool operator==(const Asset&, const Asset&) = default;
};

template <>
struct Codec<Template> {
    static std::string Name() { return "template"; }
    static void Read(Template& out, const Json& v, LoadContext& ctx, const std::string& path);
    static void Write(const Template& t, DumpContext&, Json& out);
    static void Visit(Template&, const RefVisitor&, const std::string&) {}
};

template <>
struct Codec<Asset> {
    static std::string Name() { return "asset"; }
    static void Read(Asset& out, const Json& v, LoadContext& ctx, const std::string& path);
    static void Write(const Asset& a, DumpContext&, Json& out);
    static void Visit(Asset&, const RefVisitor&, const std::string&) {}
};

}  // namespace bb
