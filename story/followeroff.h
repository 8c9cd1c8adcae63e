#pragma once
// The police call: the seated suspect gets up and runs, the monster dances, the level is won.
#include "platform/core/engine.h"

namespace brumbolt {

class followeroff : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> policebtn;
    bb::Ref<bb::GameObject> policesoundobj;
    bb::Ref<bb::GameObject> gameplaymusic;
    bb::Ref<bb::GameObject> pedosit;
    bb::Ref<bb::GameObject> pedorun;
    bb::Ref<bb::GameObject> myplayer;
    bb::Ref<bb::GameObject> moral;

    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;
    void policesound();

  private:
    bb::Routine Police();
};

}  // namespace brumbolt
