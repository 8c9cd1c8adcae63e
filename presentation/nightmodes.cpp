/*
 * Finds the night shaders at scene start, then has the shared set-up write them into the
 * materials.
 */
#include "presentation/nightmodes.h"

#include "platform/core/registry.h"
#include "presentation/light_setup.h"

using namespace bb;

namespace brumbolt {

void nightmodes::Start() {
    shader2 = Shader::Find("Self-Illumin/Bumped Diffuse");
    shader3 = Shader::Find("Unlit/Transparent");
    // Argument order matters, as both shaders have one type: shader2 goes to env, shader3 to
    // trees.
    ApplyLightSetup(env, trees, shader2, shader3, lt, lightcolor);
}

BB_REGISTER(nightmodes, "nightmodes") {
    type.Field("env", &nightmodes::env);
    type.Field("trees", &nightmodes::trees);
    type.State("shader2", &nightmodes::shader2);
    type.State("shader3", &nightmodes::shader3);
    type.Field("lt", &nightmodes::lt);
    type.Field("lightcolor", &nightmodes::lightcolor);
}

}  // namespace brumbolt
