#pragma once
// The level's end: the monster brings the first-aid box back to the last patient, and the
// press plays the closing cutscene and wins the level.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace brumbolt {

class lastmission : public bb::Behaviour {
  public:
    static bb::Ref<lastmission> instance;

    bb::Ref<bb::GameObject> lastbtn, bro1, bro2, bro3, ingamecutscene;
    int32_t waittime = 0;

    void lastbtnn();
    void Start() override;
    void OnTriggerEnter(bb::Collider& other) override;
    // The box becomes selectable again only once the monster is here, so a monster that takes
    // it in hand while standing in the volume must still be offered the button.
    void OnTriggerStay(bb::Collider& other) override;

  private:
    bb::Routine Cutscene();
};

}  // namespace brumbolt
