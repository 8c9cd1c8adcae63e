/*
 * Each frame picks one of three behaviours from the player's distance and heading: catch, chase or
 * patrol. Catch and chase return early, so the patrol step runs only when neither applies. A catch
 * fails the level, disables the agent and starts a delayed freeze of game time.
 */
#include "story/teachercaught.h"

#include "checkpoints/nm_move_to_des.h"
#include "level/game_manager.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/store/settings_store.h"

using namespace bb;

namespace brumbolt {

void teachercaught::Start() {
    a = false;
    agent = GetComponent<NavMeshAgent>();
    anim = GetComponent<Animator>();
}

void teachercaught::Update() {
    level = PlayerPrefs::GetInt("key");
    // The rooftop level is wider open, so the teacher notices from further away there.
    x = level == 4 ? 7 : 5;
    Transform& me = transform();
    const Vector3 P = mplayer->transform().position();
    const Vector3 T = me.position();
    const Vector3 F = mplayer->transform().forward();
    const float d = glm::length(P - T);
    // A monster standing right on the teacher has no direction from it; it counts as facing.
    const float facing = d > 1e-6f ? glm::dot(F, (P - T) / d) : 0.0f;
    // True when the player looks away from the teacher, within about 37 degrees. With the teacher
    // at the origin and the player at (0, 0, 3), forward (0, 0, 1) gives 1 and passes; (0, 0, -1)
    // gives -1.
    const bool back = static_cast<double>(facing) > 0.8;

    if (back && d < 2) {
        anim->SetTrigger("talk");
        story::TurnTowards(me, P);
        GameManager::Instance->onFail();
        fAILSOUND->SetActive(false);
        StartCoroutine(Freeze());
        Sound1->SetActive(true);
        sound2->SetActive(false);
        agent->SetEnabled(false);
        a = true;
        return;
    }
    // The height test uses the sum, so both standing at y 2 rules out a chase. At level height 0
    // and distance 4, a turned back starts one.
    if (d < x && d > 2 && back && T.y + P.y < 3) {
        story::StepTowards(me, P);
        story::TurnTowards(me, P);
        // Once a catch has set the flag, a later chase leaves the sounds as they are.
        if (!a) {
            Sound1->SetActive(false);
            sound2->SetActive(true);
        }
        checkpoints::FeedWalk(*anim, *agent);
        return;
    }
    Sound1->SetActive(true);
    sound2->SetActive(false);
    // Patrolling goes through the agent, whereas the chase moves the transform directly.
    story::PatrolStep(*this, route(), *agent, *anim);
}

Routine teachercaught::Freeze() {
    co_await Wait(4);
    Time::timeScale = 0;
}

BB_REGISTER(teachercaught, "teachercaught") {
    type.Field("teacher", &teachercaught::teacher);
    type.Field("mplayer", &teachercaught::mplayer);
    type.Field("playe", &teachercaught::playe);
    type.Field("fAILSOUND", &teachercaught::fAILSOUND);
    type.Field("points", &teachercaught::points);
    type.Field("destPoint", &teachercaught::destPoint);
    type.State("agent", &teachercaught::agent);
    type.Field("MoveToStart", &teachercaught::MoveToStart);
    type.Field("isRandom", &teachercaught::isRandom);
    type.State("anim", &teachercaught::anim);
    type.Field("Sound1", &teachercaught::Sound1);
    type.Field("sound2", &teachercaught::sound2);
    type.State("go", &teachercaught::go);
    type.State("a", &teachercaught::a);
    type.State("level", &teachercaught::level);
    type.State("x", &teachercaught::x);
}

}  // namespace brumbolt
