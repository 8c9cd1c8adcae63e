/*
 * Moves the player's body, plays animations, switches objects and runs cutscenes or dialogue for a
 * triggered checkpoint. The timed actions are coroutines: they run up to their first wait in the
 * step that starts them, then resume in game time. They work on shared state such as otherTrigger,
 * the body being moved, and PlayerAnimator. ActivateNextCheckPoint ends an action directly, while
 * objective tasks that report go through TaskOK, and changescene leaves for another scene instead.
 */
#include "checkpoints/check_point_system.h"
#include "level/hud_popup_manager.h"
#include "level/level_manager.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/packages/joystick.h"
#include "platform/packages/screen_fader.h"
#include "platform/render/particle_system.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_manager.h"

// The actions a checkpoint carries out once its body is in place: one per kind, each ending by
// handing the chain over.

using namespace bb;

namespace brumbolt {

Routine CheckPointSystem::poscheck() {
    if (PostionToCheckpoint) {
        Debug::Log("rotation");
        Transform& body = otherTrigger->transform();
        const Vector3 at = transform().position();
        // Only x and z come from the checkpoint; the body keeps its own height. A checkpoint at
        // (3, 7, 4) moves a body at height 1 to (3, 1, 4).
        body.SetPosition({at.x, body.position().y, at.z});
        co_await Wait(0.1);
    }
    if (RotationToCheckpoint) {
        TurnBody();
        co_await Wait(0.1);
    }
    ActivateNextCheckPoint();
}

Routine CheckPointSystem::ObjectiveCompletion() {
    // The checkpoint's first child is its marker, so it must have at least one child here.
    Destroy(transform().GetChild(0).gameObject());
    switch (objectiveTaskType) {
        case ObjectiveTaskType::None:
            TaskOK();
            co_return;
        case ObjectiveTaskType::PickORPlace: {
            if (!otherTrigger->CompareTag("Player")) co_return;
            Debug::Log(otherTrigger->gameObject().name());
            // The report's delay counts from the trigger, not from the end of the action. With
            // both flags and an ActionDelay of 1, the swap comes at 0.35 + 0.35 + 1 = 1.7 s: a
            // delay of 3 reports after it, while a delay of 1 removes the checkpoint first and the
            // swap never happens.
            Invoke("TaskOK", ObjectiveCompletionDelay);
            if (PostionToCheckpoint) {
                Debug::Log("rotation");
                // Unlike poscheck, this takes the checkpoint's height too.
                otherTrigger->transform().SetPosition(transform().position());
                co_await Wait(0.35);
            }
            if (RotationToCheckpoint) {
                TurnBody();
                co_await Wait(0.35);
            }
            PlayerAnimator->Play(ActionAnimationName, 5);
            co_await Wait(ActionDelay);
            if (AfterActionObject) AfterActionObject->SetActive(true);
            if (ActionParticle) {
                auto effect =
                    Instantiate(*ActionParticle, AfterActionObject->transform().position(),
                                BeforeActionObject->transform().rotation());
                // The duration is read from the source effect, and only the copy is destroyed,
                // once that time has passed.
                Destroy(effect, ActionParticle->GetComponent<ParticleSystem>()->duration);
            }
            if (BeforeActionObject) BeforeActionObject->SetActive(false);
            co_return;
        }
        case ObjectiveTaskType::OnlyAnimation: {
            if (!otherTrigger->CompareTag("Player")) co_return;
            Invoke("TaskOK", ObjectiveCompletionDelay);
            if (PostionToCheckpoint) {
                Debug::Log("rotation");
                otherTrigger->transform().SetPosition(transform().position());
            }
            if (RotationToCheckpoint) otherTrigger->transform().SetRotation(transform().rotation());
            // Nothing waits before this, so the animation starts in the same step as the move and
            // the turn.
            PlayerAnimator->CrossFadeInFixedTime(ActionAnimationName, 0.1f, 5);
            co_return;
        }
        case ObjectiveTaskType::CallAFunction:
            Debug::Log("its function");
            function1();
            // Hands over without TaskOK, so no objective is counted, and the controls hidden by
            // function1 are not shown again here.
            ActivateNextCheckPoint();
            co_return;
    }
}

void CheckPointSystem::function1() {
    Debug::Log("it's my function");
    HideControls();
}

Routine CheckPointSystem::playcutscene() {
    HideControls();
    ingamecutscene->SetActive(true);
    LevelManager::instance->PlayerCamera->SetActive(false);
    co_await Wait(waittime);
    ingamecutscene->SetActive(false);
    LevelManager::instance->PlayerCamera->SetActive(true);
    ShowControls();
    ActivateNextCheckPoint();
}

Routine CheckPointSystem::startdialogue() {
    HideControls();
    Tasskbarr->SetActive(false);
    for (size_t i = 0; i < dilogues.size(); ++i) {
        diolugeopos->gameObject().SetActive(false);
        dialougeposimage->SetActive(false);
        diolugeopos->text = dilogues[i].dialoguestrng;
        dilogues[i].Speaker->SetActive(true);
        dialougeposimage->SetActive(true);
        diolugeopos->gameObject().SetActive(true);
        // A skip requested before this line started is spent on it: its stored time becomes 0, so
        // it shows only until the next frame.
        if (isskipsilougue) {
            dilogues[i].dialoguetime = 0;
            isskipsilougue = false;
        }
        // The line's time, cut short by the skip button: a tap ends the line on screen in the
        // frame it lands, and the next line gets its full time.
        const double due = Time::time + dilogues[i].dialoguetime - Time::kEpsilon;
        co_await Until([this, due] { return isskipsilougue || Time::time >= due; });
        // Cleared so that one tap ends one line. With 2 s lines, a tap at 1 s starts the second
        // line at once, and that line still lasts its 2 s.
        isskipsilougue = false;
        diolugeopos->text.clear();
        dilogues[i].Speaker->SetActive(false);
        dialougeposimage->SetActive(false);
    }
    // The level's timer is switched on only when this checkpoint's usetimer is false; otherwise
    // its setting is left alone.
    if (!usetimer) LM->UseTimer = true;
    ShowControls();
    Tasskbarr->SetActive(true);
    ActivateNextCheckPoint();
}

void CheckPointSystem::OnSetActiveObjects() {
    // Entries apply in list order, so for an object listed twice the last state wins.
    for (auto& o : Objects) o.gameObject->SetActive(o.state);
    ActivateNextCheckPoint();
    ShowControls();
}

Routine CheckPointSystem::onanimplay() {
    HideControls();
    co_await Wait(timebeforeanim);
    if (!paraname.empty()) PlayerAnimator->SetBool(paraname, val);
    PlayerAnimator->CrossFadeInFixedTime(animationname, 0.1f, layerno);
    co_await Wait(timeafteranim);
    if (!paraname.empty()) PlayerAnimator->SetBool(paraname, val);
    ActivateNextCheckPoint();
    ShowControls();
}

Routine CheckPointSystem::fade() {
    auto stick = LM->hudPopupManager->controlss->GetComponentInChildren<Joystick>(true);
    stick->SetLockInput(true);
    // Recentred once locked, so a push held as the fade begins does not carry on through it.
    stick->Recenter();
    LM->hudPopupManager->fader->FadeIn(1);
    co_await Wait(1);
    LM->hudPopupManager->fader->FadeOut(1);
    stick->SetLockInput(false);
    // Hands over at 1 s, with the screen still covered and the one-second uncovering just begun.
    ActivateNextCheckPoint();
}

Routine CheckPointSystem::wait() {
    // Even a wait of 0 resumes on the next frame, not in the triggering step.
    co_await Wait(waittimeval);
    ActivateNextCheckPoint();
}

void CheckPointSystem::changescene() {
    Screen::SetOrientation(ScreenOrientation::Portrait);
    SceneManager::LoadScene("select_map");
}

}  // namespace brumbolt
