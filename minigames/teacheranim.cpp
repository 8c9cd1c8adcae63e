/*
 * Looks up the animator on its own object, then has a coroutine fire one trigger on it after a
 * wait.
 */
#include "minigames/teacheranim.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void teacheranim::Start() {
    anim = GetComponent<Animator>();
    StartCoroutine(Lesson());
}

Routine teacheranim::Lesson() {
    co_await Wait(5);
    anim->SetTrigger("a");
}

BB_REGISTER(teacheranim, "teacheranim") {
    type.State("anim", &teacheranim::anim);
}

}  // namespace brumbolt
