/*
 * Makes one timed change to the scene: Start launches the ShowQuiz coroutine, which waits and then
 * switches three objects over together.
 */
#include "minigames/lvl3scr.h"

#include "level/level_start_cutscene.h"
#include "platform/anim/animator.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void Lvl3scr::Start() {
    StartCoroutine(ShowQuiz());
}

Routine Lvl3scr::ShowQuiz() {
    // Only this coroutine pauses here; the frames go on meanwhile.
    co_await Wait(kQuizAfter);
    teacher->GetComponent<Animator>()->SetEnabled(false);
    quizgame->SetActive(true);
    cam->GetComponent<LevelStartCutscene>()->SetEnabled(true);
}

BB_REGISTER(Lvl3scr, "Lvl3scr") {
    type.Field("quizgame", &Lvl3scr::quizgame);
    type.Field("teacher", &Lvl3scr::teacher);
    type.Field("cam", &Lvl3scr::cam);
}

}  // namespace brumbolt
