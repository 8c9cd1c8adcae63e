#pragma once
// The training game: one of four exercise buttons lights up for two seconds at random after a
// four-second pause, and a press in time scores ten; a hundred points win.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace brumbolt {

class forcePT : public bb::Behaviour {
  public:
    std::vector<bb::Ref<bb::Animator>> anim;
    int countt = 0;
    std::vector<bb::Ref<bb::Button>> btns;
    bool IsActiveNot = true;
    bool a = true;
    bool b = false;
    int scorevalue = 0;
    bb::Ref<bb::Text> score;
    bb::Ref<bb::GameObject> levelsucesss;
    bb::Ref<bb::GameObject> levelfail;
    bb::Ref<bb::GameObject> GM;
    bb::Ref<bb::GameObject> btnsss;
    bb::Ref<bb::GameObject> controlss;
    float timer = 10.0f;

    void situpss();
    void pushups();
    void circless();
    void bellys();
    void clickk();

    void Start() override;
    void Update() override;

  private:
    bb::Routine Turn();
    void Press(const char* trigger, std::initializer_list<int> closing);
    bool won_ = false;
};

}  // namespace brumbolt
