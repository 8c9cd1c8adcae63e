#pragma once
// The start of a race: 3, 2, 1, GO! counted down in the middle of the screen once play begins,
// and only at GO does the rival's driver set off. From then on the place display says whether
// the player's car or the rival is nearer the finish ("1st" or "2nd"). The display goes once the
// level has ended, so it never sits over a popup.
#include "platform/core/engine.h"
#include "platform/packages/vehicle_ai_driver.h"
#include "platform/ui/text.h"

namespace brumbolt {

class RaceCountdown : public bb::Behaviour {
  public:
    bb::Ref<bb::VehicleAIDriver> rival;
    bb::Ref<bb::Transform> playerCar;
    bb::Ref<bb::Transform> finish;
    bb::Ref<bb::Text> countText;
    bb::Ref<bb::Text> placeText;
    float stepSeconds = 1;

    bool started = false;  // GO has been shown and the rival is off

    void Begin();
    void Update() override;

  private:
    bb::Routine Count();
    bool counting_ = false;
};

}  // namespace brumbolt
