/*
 * Each frame turns the element about z by rotateSpeed times the frame time, so 200 becomes 4 in a
 * 0.02 s frame; Start first fetches the rectangle.
 */
#include "props/revolveingg.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void revolveingg::Start() {
    rectComponent = GetComponent<RectTransform>();
}

void revolveingg::Update() {
    rectComponent->transform().Rotate(
        Vector3(0, 0, rotateSpeed * static_cast<float>(Time::deltaTime)));
}

BB_REGISTER(revolveingg, "revolveingg") {
    type.Field("rectComponent", &revolveingg::rectComponent);
    type.Field("rotateSpeed", &revolveingg::rotateSpeed);
    type.Field("spinSpeed", &revolveingg::spinSpeed);
}

}  // namespace brumbolt
