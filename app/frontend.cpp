#include "app/frontend.h"

#include <epoxy/gl.h>

namespace bb::app {

Frontend::Frontend(Engine& engine, Window& window, std::string assetsDir)
    : engine_(engine), window_(window), assetsDir_(std::move(assetsDir)) {
    engine_.AddSystem(*this);
}

Frontend::~Frontend() { engine_.RemoveSystem(*this); }

void Frontend::Draw() {
    glViewport(0, 0, window_.width(), window_.height());
    glClearColor(0.35f, 0.55f, 0.85f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace bb::app
