#include "app/frontend.h"

#include <epoxy/gl.h>

#include "platform/core/log.h"

namespace bb::app {

Frontend::Frontend(Engine& engine, Window& window, std::string assetsDir)
    : engine_(engine), window_(window), assetsDir_(std::move(assetsDir)) {
    std::string error;
    ready_ = scene_.Init(assetsDir_, error);
    if (!ready_) Debug::Log("The window cannot draw: " + error);
    engine_.AddSystem(*this);
}

Frontend::~Frontend() { engine_.RemoveSystem(*this); }

void Frontend::Draw() {
    if (!ready_) return;
    scene_.Draw(engine_.scene(), window_.width(), window_.height());
}

}  // namespace bb::app
