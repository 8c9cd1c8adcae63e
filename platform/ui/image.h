#pragma once
// A picture, drawn whole or filled to a fraction (progress, health and energy bars).
#include "platform/core/assets.h"
#include "platform/ui/graphic.h"

namespace bb {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// The outline the picture is cut to. Auto gives a plain-colour panel rounded corners (the game's
// one look for panels and buttons) and leaves pictures and full-screen backdrops square.
enum class ImageShape { Auto, Box, Rounded, Disc, Ring, Star };

class Image : public Graphic {
  public:
    Asset sprite;
    FillMethod fillMethod = FillMethod::Radial360;
    ImageShape shape = ImageShape::Auto;

    // Always within 0..1: game code lowers and raises bars without checking, and relies on the
    // image to stop at empty and full.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1;
};

}  // namespace bb
