#pragma once
// A picture, drawn whole or filled to a fraction (progress, health and energy bars).
#include "platform/core/assets.h"
#include "platform/ui/graphic.h"

namespace bb {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
  public:
    Asset sprite;
    FillMethod fillMethod = FillMethod::Radial360;

    // Always within 0..1: game code lowers and raises bars without checking, and relies on the
    // image to stop at empty and full.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1;
};

}  // namespace bb
