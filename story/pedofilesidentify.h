#pragma once
// The suspect scene: walk up to the suspect, then answer with the right one of two buttons.
#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace brumbolt {

class pedofilesidentify : public bb::Behaviour {
  public:
    bb::Ref<bb::Button> btn;
    bb::Ref<bb::GameObject> Tip;
    bb::Ref<bb::GameObject> canvass;
    bb::Ref<bb::GameObject> moralimage;

    void Start() override;
    void OnTriggerEnter(bb::Collider& other) override;
    void OnTriggerExit(bb::Collider& other) override;
    void wrongbtn();
    void rightbtn();
    void Tipp();

  private:
    bb::Routine Hint();
};

}  // namespace brumbolt
