/*
 * Ties the engine to a window: draws the scene with the UI over it, gives sound a backend and
 * feeds the pointer to the current event system. The constructor installs these hooks and the
 * destructor removes them.
 */
#include "app/frontend.h"

#include <epoxy/gl.h>

#include "platform/core/log.h"

namespace bb::app {

Frontend::Frontend(Engine& engine, Window& window, std::string assetsDir)
    : engine_(engine), window_(window), assetsDir_(std::move(assetsDir)) {
    std::string error;
    // The && stops at the first failure, so error describes that one and Draw then does nothing.
    ready_ = scene_.Init(assetsDir_, error) && ui_.Init(assetsDir_, error);
    if (!ready_) Debug::Log("The window cannot draw: " + error);
    engine_.AddSystem(*this);
    // An offscreen window gets neither mixer nor suspend hook, so the hook can count on audio_
    // being set.
    if (!window_.offscreen()) {
        audio_ = std::make_unique<MixerAudio>();
        Audio::SetBackend(audio_.get());
        window_.onSuspend = [this](bool suspended) { audio_->Suspend(suspended); };
    }
    // Mouse and touch reach the UI's event system, queued for the frame's input step.
    window_.onPointer = [](PointerPhase phase, float x, float y) {
        EventSystem* events = EventSystem::current();
        if (!events) return;
        if (phase == PointerPhase::Down) events->PointerDown(x, y);
        else if (phase == PointerPhase::Move) events->PointerMove(x, y);
        else events->PointerUp(x, y);
    };
}

Frontend::~Frontend() {
    // The hooks hold this object's pointers and must not outlive it.
    window_.onPointer = nullptr;
    window_.onSuspend = nullptr;
    Audio::SetBackend(nullptr);
    engine_.RemoveSystem(*this);
}

void Frontend::Draw() {
    if (!ready_) return;
    scene_.Draw(engine_.scene(), window_.width(), window_.height());
    ui_.Draw(scene_, window_.width(), window_.height());
}

}  // namespace bb::app
