#pragma once
// What every drawn component shares: the material it is drawn with and its `enabled`.
//
// Materials are shared by default, as with mainstream engines' `sharedMaterial`: the scene
// file's "material" field is `sharedMaterial`, and changing that material changes every
// renderer that uses it. `material()` gives this renderer a copy of its own the first time it
// is called (later calls return the same copy), for changes meant for one object only.
// `SetMaterial(m)` draws with m itself, shared with whoever else holds it; m then counts as this
// renderer's own, so `material()` returns m and does not copy it.
#include "platform/core/engine.h"
#include "platform/render/material.h"

namespace bb {

class Renderer : public Behaviour {
  public:
    MaterialRef sharedMaterial;

    MaterialRef material();
    void SetMaterial(MaterialRef m);

  protected:
    Renderer() = default;  // a renderer is always some kind: MeshRenderer, ...

  private:
    MaterialRef own_;  // this renderer's own material, if any; held so its address stays its own
};

}  // namespace bb
