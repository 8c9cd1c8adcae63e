/*
 * Holds the fill clamp of Image and the table of names under which scene data and bound calls
 * reach it. Both routes to the fill amount go through SetFillAmount, so the stored fraction stays
 * within 0..1.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/registry.h"

namespace bb {

void Image::SetFillAmount(float amount) {
    fillAmount_ = amount >= 0 ? std::min(amount, 1.0f) : 0.0f;  // NaN reads as empty
}

BB_ENUM(FillMethod, "FillMethod",
        {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});

BB_ENUM(ImageShape, "ImageShape",
        {{"Auto", 0}, {"Box", 1}, {"Rounded", 2}, {"Disc", 3}, {"Ring", 4}, {"Star", 5}});

BB_REGISTER(Image, "Image") {
    type.Field("sprite", &Image::sprite);
    type.Field("color", &Image::color);
    // A property rather than a field, so a loaded 1.5 is stored as 1.
    type.Property(
        "fillAmount", [](Image& i) { return i.fillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); });
    type.Field("fillMethod", &Image::fillMethod);
    type.Field("raycastTarget", &Image::raycastTarget);
    type.Field("shape", &Image::shape);
    type.State("tint", &Image::tint);
    type.Op("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace bb
