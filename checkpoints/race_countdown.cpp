/*
 * Runs the race start as a coroutine and then ranks the player against the rival every frame by
 * straight distance to the finish. Begin guards and launches Count, Count raises started at GO,
 * and Update shows no place until that flag is up. Once the level has ended, Update blanks both
 * texts instead.
 */
#include "checkpoints/race_countdown.h"

#include "level/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void RaceCountdown::Begin() {
    // Every level's OK asks; only the race's own level, when it is the one playing, counts. A
    // second tap on OK (or a retry of the call) must not start a second count.
    if (!gameObject().activeInHierarchy() || counting_ || started) return;
    // Set before the coroutine starts, so another Begin in the same frame is already turned away.
    counting_ = true;
    StartCoroutine(Count());
}

Routine RaceCountdown::Count() {
    // With stepSeconds at 1 the digits appear at 0, 1 and 2 s, GO! at 3 s, and the text clears at
    // 4 s.
    for (const char* shown : {"3", "2", "1"}) {
        if (countText) countText->text = shown;
        Debug::Log(std::string("Race starts in ") + shown);
        co_await Wait(stepSeconds);
    }
    if (countText) countText->text = "GO!";
    Debug::Log("Race: GO");
    started = true;
    counting_ = false;
    rival->SetEnabled(true);
    co_await Wait(stepSeconds);
    if (countText) countText->text = "";
}

void RaceCountdown::Update() {
    const bool ended = GameManager::Instance && GameManager::Instance->levelEnded();
    if (ended) {
        if (countText) countText->text = "";
        if (placeText) placeText->text = "";
        return;
    }
    if (!started || !placeText || !playerCar || !finish || !rival) return;
    const Vector3 goal = finish->position();
    const float mine = glm::length(playerCar->position() - goal);
    const float theirs = glm::length(rival->transform().position() - goal);
    // A tie goes to the player: at x 4 and x -4 with the finish 100 ahead, both are about 100.08
    // away, giving 1st.
    placeText->text = mine <= theirs ? "1st" : "2nd";
}

BB_REGISTER(RaceCountdown, "RaceCountdown") {
    type.Field("rival", &RaceCountdown::rival);
    type.Field("playerCar", &RaceCountdown::playerCar);
    type.Field("finish", &RaceCountdown::finish);
    type.Field("countText", &RaceCountdown::countText);
    type.Field("placeText", &RaceCountdown::placeText);
    type.Field("stepSeconds", &RaceCountdown::stepSeconds);
    type.State("started", &RaceCountdown::started);
    type.Op("Begin", &RaceCountdown::Begin);
}

}  // namespace brumbolt
