#pragma once
// The cage spot: the suspect brought onto it wins, the monster stepping onto it fails.
#include "platform/core/engine.h"

namespace brumbolt {

class cageon : public bb::Behaviour {
  public:
    bb::Ref<bb::Transform> cubep;
    bb::Ref<bb::Transform> pedop;
    bb::Ref<bb::Transform> mplayer;
    bb::Ref<bb::GameObject> eventcam;
    bb::Ref<bb::GameObject> laugh;
    bb::Ref<bb::GameObject> moral;
    bb::Ref<bb::GameObject> gameplaymusic;
    bool b = false;
    bb::Ref<bb::GameObject> cage;
    bb::Ref<bb::GameObject> myPlayer;

    void Update() override;
    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerStay(bb::Collider& other) override;
    void cageoon();
};

}  // namespace brumbolt
