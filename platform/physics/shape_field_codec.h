#pragma once
// Scene files and dumps see a shape field as the plain value it holds.
#include "platform/core/registry.h"
#include "platform/physics/shape_field.h"

namespace bb {

template <class T>
struct Codec<ShapeField<T>> {
    static std::string Name() { return Codec<T>::Name(); }
    static void Read(ShapeField<T>& out, const Json& v, LoadContext& ctx, const std::string& path) {
        T x = out.get();
        Codec<T>::Read(x, v, ctx, path);
        out = x;
    }
    static void Write(const ShapeField<T>& v, DumpContext& ctx, Json& out) {
        Codec<T>::Write(v.get(), ctx, out);
    }
    static void Visit(ShapeField<T>&, const RefVisitor&, const std::string&) {}
};

}  // namespace bb
