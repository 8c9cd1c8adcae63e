/*
 * A scene file sets the target through the registered field, and a button calls Back by name to
 * request the load.
 */
#include "frontend/back_button.h"

#include "platform/core/registry.h"
#include "platform/scene/scene_manager.h"

using namespace bb;

namespace brumbolt {

void BackButton::Back() {
    SceneManager::LoadScene(scene);
}

BB_REGISTER(BackButton, "BackButton") {
    type.Field("scene", &BackButton::scene);
    type.Op("Back", &BackButton::Back);
}

}  // namespace brumbolt
