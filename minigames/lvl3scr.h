#pragma once
// The classroom: twelve seconds in, the teacher stops where she stands, the quiz comes up and
// the camera starts its flight.
#include "platform/core/engine.h"

namespace brumbolt {

class Lvl3scr : public bb::Behaviour {
  public:
    static constexpr double kQuizAfter = 12;

    bb::Ref<bb::GameObject> quizgame;
    bb::Ref<bb::GameObject> teacher;
    bb::Ref<bb::GameObject> cam;

    void Start() override;

  private:
    bb::Routine ShowQuiz();
};

}  // namespace brumbolt
