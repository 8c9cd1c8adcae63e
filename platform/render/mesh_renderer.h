#pragma once
// A primitive mesh drawn with a material. The mesh data itself lives in primitive_mesh.h, built
// once per kind and shared by every renderer (and by physics).
#include "platform/mesh/primitive_mesh.h"
#include "platform/render/renderer.h"

namespace bb {

class MeshRenderer : public Renderer {
  public:
    PrimitiveType mesh = PrimitiveType::Cube;

    const PrimitiveMeshData& meshData() const { return PrimitiveMesh(mesh); }
};

}  // namespace bb
