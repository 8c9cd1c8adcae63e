#pragma once
// A primitive mesh drawn with a material. The mesh data itself lives in primitive_mesh.h, built
// once per kind and shared by every renderer (and by physics).
#include <vector>

#include "platform/mesh/primitive_mesh.h"
#include "platform/render/renderer.h"

namespace bb {

class MeshRenderer : public Renderer {
  public:
    PrimitiveType mesh = PrimitiveType::Cube;

    MeshRenderer();
    ~MeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

    const PrimitiveMeshData& meshData() const { return PrimitiveMesh(mesh); }

    // The renderers that are enabled on active objects, kept as they switch, so drawing a frame
    // walks no scene. In no particular order: the drawer sorts what it draws.
    static const std::vector<MeshRenderer*>& Live();
    // Renderers made earlier count lower. A scene's are made in file order, so among things
    // drawn at the same distance this keeps the order the hierarchy gives them.
    uint64_t creationOrder() const { return creationOrder_; }

  private:
    int live_ = -1;  // its place in Live(), -1 when not there
    uint64_t creationOrder_;
};

}  // namespace bb
