#pragma once
// The tutorial pages: shown once per installation over a frozen game before the level proper
// begins. Paged through, it records that it was seen ("p1") and has the level manager run the
// level's opening again. A finished tutorial lets go of the time scale for good, so a pause
// taken later holds.
#include "platform/core/engine.h"

namespace brumbolt {

class tutoruial : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> t1;
    bb::Ref<bb::GameObject> t2;
    bb::Ref<bb::GameObject> t3;
    bb::Ref<bb::GameObject> canv;   // the tutorial canvas: the pages and the next button
    bb::Ref<bb::GameObject> canvs;  // the play canvas, hidden while a page is up
    int count = 0;                  // the page shown; 3 or more: paged through
    int p = 0;                      // "p1": 1 once the tutorial is done
    bool abc = false;               // running

    void nextt();

    void Start() override;
    void Update() override;

  private:
    void ShowPage(const bb::Ref<bb::GameObject>& page);
};

}  // namespace brumbolt
