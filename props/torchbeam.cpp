/*
 * Copies the holder's pose in LateUpdate, after the frame's Update calls have moved things, then
 * scales the light by the Mask's fill.
 */
#include "props/torchbeam.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/registry.h"
#include "props/inventory.h"

using namespace bb;

namespace brumbolt {

void torchbeam::LateUpdate() {
    const Quaternion tilt = glm::angleAxis(glm::radians(pitch), Vector3(1, 0, 0));
    // The tilt is multiplied on the right, so it turns about the holder's own x axis and follows
    // its heading.
    transform().SetPositionAndRotation(holder->position() + Vector3(0, height, 0),
                                       holder->rotation() * tilt);
    if (auto light = GetComponent<Light>())
        light->intensity = fullIntensity * inventory::instamce->Mask->fillAmount();
}

BB_REGISTER(torchbeam, "torchbeam") {
    type.Field("holder", &torchbeam::holder);
    type.Field("height", &torchbeam::height);
    type.Field("pitch", &torchbeam::pitch);
    type.Field("fullIntensity", &torchbeam::fullIntensity);
}

}  // namespace brumbolt
