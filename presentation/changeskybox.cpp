#include "presentation/changeskybox.h"

#include "platform/core/registry.h"
#include "platform/render/render_settings.h"

using namespace bb;

namespace brumbolt {

void changeskybox::Start() {
    // An empty field is a missing reference, not a request for the default sky.
    secondskybox.deref();
    RenderSettings::SetSkybox(secondskybox);
}

BB_REGISTER(changeskybox, "changeskybox") {
    type.Field("secondskybox", &changeskybox::secondskybox);
}

}  // namespace brumbolt
