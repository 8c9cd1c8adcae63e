#pragma once
// Cameras. Several may be on at once (a level's player camera and its success camera); the one
// with the highest depth is drawn on top, so it is the one the player sees. Between cameras of
// equal depth the one switched on last wins: activating a camera object shows it.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace bb {

class Camera : public Behaviour {
  public:
    float depth = 0;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color clearColor{0.192f, 0.302f, 0.475f, 1.0f};
    bool isMain = false;  // counts as main without the "MainCamera" tag

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

    // The camera game code means by "the main camera": of the enabled cameras on active
    // objects tagged "MainCamera" or marked isMain, the one with the highest depth. Empty
    // when there is none.
    static Ref<Camera> main();
    // Enabled cameras on active objects, in drawing order: lowest depth first.
    static std::vector<Ref<Camera>> allCameras();
    // The camera the player sees: the last one drawn. Empty when none is on.
    static Ref<Camera> current();

  private:
    static std::vector<Camera*> Drawing();
    uint64_t onSince_ = 0;  // when it was last switched on, to order cameras of equal depth
};

}  // namespace bb
