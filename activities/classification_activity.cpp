/*
 * Brings pictures up singly in a random order and counts the drops until the level is won or lost
 * or the pictures run out. Start draws the order, and TaptooStart shows the first picture through
 * ShowNext. After that Slotted and NotSlotted drive it: a right drop advances currentIndex and
 * calls for the next picture, a wrong one only counts. Update turns the counts into the end of the
 * level. Start must have filled list before a picture is shown, since PictureAt looks it up there.
 */
#include "activities/classification_activity.h"

#include <algorithm>

#include "level/audio_manager.h"
#include "level/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void ClassificationActivity::Start() {
    RightDecisions = 0;
    WrongDecision = 0;
    currentIndex = 0;
    const int n = static_cast<int>(Draggables.size());
    list.assign(n, 0);
    Debug::Log(std::to_string(n));
    for (int i = 0; i < n; ++i) {
        // Draws again until the number is new. Places not yet filled hold 0, which is below the
        // range drawn from, so they never pass for a number already taken.
        do {
            Rand = Random::Range(1, n + 1);
        } while (std::find(list.begin(), list.end(), Rand) != list.end());
        list[i] = Rand;
        Debug::Log(std::to_string(Rand));
    }
}

void ClassificationActivity::Update() {
    // The count stays at its limit, so gm is told again on every frame; e holds back only the
    // sound. The loss below works the same way with d.
    if (RightDecisions == kRightToWin) {
        gm->onSuccess();
        if (!e) {
            e = true;
            AM->PlaySound(AM->Win);
        }
    }
    if (WrongDecision == kWrongToLose) {
        gm->onFail();
        if (!d) {
            d = true;
            AM->PlaySound(AM->Lose);
        }
    }
}

void ClassificationActivity::TaptooStart() {
    StartCoroutine(ShowNext());
    // Hiding the button keeps a second tap from starting another ShowNext.
    TaptoStart->gameObject().SetActive(false);
}

GameObject& ClassificationActivity::PictureAt(int position) {
    // Entries of list start at 1, so 1 is taken off to index Draggables. Both lookups throw when
    // out of range.
    return *Draggables.at(list.at(position) - 1);
}

Routine ClassificationActivity::ShowNext() {
    Debug::Log(std::to_string(currentIndex));
    co_await Wait(kShowStep);
    // currentIndex is read when the wait ends, not when the coroutine starts, so a drop made in
    // between changes which picture is meant.
    PictureAt(currentIndex).SetActive(true);
    co_await Wait(kShowStep);
    if (currentIndex >= 1) PictureAt(currentIndex - 1).SetActive(false);
}

Routine ClassificationActivity::Feedback(Ref<GameObject> picture) {
    picture->SetActive(true);
    co_await Wait(kFeedbackTime);
    picture->SetActive(false);
}

void ClassificationActivity::Slotted() {
    AM->PlaySound(AM->correct);
    StartCoroutine(Feedback(RightImage));
    RightDecisions += 1;
    currentIndex += 1;
    if (currentIndex < static_cast<int>(Draggables.size()))
        StartCoroutine(ShowNext());
    else
        Complete();
}

void ClassificationActivity::NotSlotted() {
    WrongDecision += 1;
    AM->PlaySound(AM->wrong);
    StartCoroutine(Feedback(wrongimage));
}

void ClassificationActivity::Complete() {
    Debug::Log(gameObject().name() + " is completed");
    gameObject().SetActive(false);
}

BB_REGISTER(ClassificationActivity, "ClassificationActivity") {
    type.Base<Behaviour>();
    type.Field("AM", &ClassificationActivity::AM);
    type.Field("RightImage", &ClassificationActivity::RightImage);
    type.Field("wrongimage", &ClassificationActivity::wrongimage);
    type.Field("gm", &ClassificationActivity::gm);
    type.Field("Draggables", &ClassificationActivity::Draggables);
    type.Field("TaptoStart", &ClassificationActivity::TaptoStart);
    type.Field("NextObject", &ClassificationActivity::NextObject,
               [](const ClassificationActivity&) { return false; });
    type.State("RightDecisions", &ClassificationActivity::RightDecisions);
    type.State("WrongDecision", &ClassificationActivity::WrongDecision);
    type.State("Rand", &ClassificationActivity::Rand);
    type.State("currentIndex", &ClassificationActivity::currentIndex);
    type.State("list", &ClassificationActivity::list);
    type.State("d", &ClassificationActivity::d);
    type.State("e", &ClassificationActivity::e);
    type.Op("TaptooStart", &ClassificationActivity::TaptooStart);
    type.Op("Slotted", &ClassificationActivity::Slotted);
    type.Op("NotSlotted", &ClassificationActivity::NotSlotted);
}

}  // namespace brumbolt
