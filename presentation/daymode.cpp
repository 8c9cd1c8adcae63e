/*
 * Looks up two shaders by name at scene start and passes them, with the registered fields, to the
 * shared light set-up.
 */
#include "presentation/daymode.h"

#include "platform/core/registry.h"
#include "presentation/light_setup.h"

using namespace bb;

namespace brumbolt {

void daymode::Start() {
    shader2 = Shader::Find("Unlit/Texture");
    shader3 = Shader::Find("Unlit/Transparent");
    // Runs after both lookups because the shader pointers are passed by value and start out null.
    ApplyLightSetup(env, trees, shader2, shader3, lt, lightcolor);
}

BB_REGISTER(daymode, "daymode") {
    type.Field("env", &daymode::env);
    type.Field("trees", &daymode::trees);
    type.State("shader2", &daymode::shader2);
    type.State("shader3", &daymode::shader3);
    type.Field("lt", &daymode::lt);
    type.Field("lightcolor", &daymode::lightcolor);
    type.Field("whitecolor", &daymode::whitecolor);
}

}  // namespace brumbolt
