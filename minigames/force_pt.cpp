/*
 * Runs a loop of rounds in which Turn lights one button and Update counts the presses. Update
 * starts Turn whenever IsActiveNot is true; Turn clears that flag and sets it again at its end, so
 * one round runs at a time. The exercise methods go through Press, which clears a; the next Update
 * that finds a lit button adds the ten points and sets a again, so one press scores once. The
 * button list must hold at least four entries, or at() throws.
 */
#include "minigames/force_pt.h"

#include <string>

#include "level/hud_popup_manager.h"
#include "minigames/mini_game_stage.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void forcePT::Start() {
    HUD_PopupManager::Instance->onhideControl();
    controlss->SetActive(false);
}

Routine forcePT::Turn() {
    const int k = Random::Range(0, 4);
    // Cleared before the first wait; left true, it would have Update start another Turn on each
    // frame of the 4 s pause.
    IsActiveNot = false;
    co_await Wait(4);
    for (int i = 0; i < 4; ++i) btns.at(i)->SetInteractable(i == k);
    co_await Wait(2);
    for (int i = 0; i < 4; ++i) btns.at(i)->SetInteractable(false);
    IsActiveNot = true;
    Debug::Log("case" + std::to_string(k));
}

void forcePT::Press(const char* trigger, std::initializer_list<int> closing) {
    controlss->SetActive(false);
    b = true;
    countt += 1;
    // While a is false, an earlier press is still waiting to be scored, and a further one does not
    // fire the trigger again.
    if (a)
        for (auto& controller : anim) controller->SetTrigger(trigger);
    a = false;
    for (int i : closing) btns.at(i)->onClick.AddListener([this] { clickk(); }, this);
}

void forcePT::situpss() {
    Press("situps", {0});
}
void forcePT::pushups() {
    Press("push", {1});
}
void forcePT::circless() {
    Press("circle", {1, 2, 3});
}
void forcePT::bellys() {
    Press("Belly", {1, 2, 3});
}

void forcePT::clickk() {
    for (int i = 0; i < 4; ++i) btns.at(i)->SetInteractable(false);
}

// The win check stands above the scoring, so the tenth scored press brings scorevalue to 100 in
// one frame and the win follows in the next. Steps of ten from 0 reach 100 exactly, as the
// equality needs.
void forcePT::Update() {
    // A win is reported once: the popup and its advert are not asked for again every frame.
    if (scorevalue == 100 && !won_) {
        won_ = true;
        score->text = std::to_string(scorevalue);
        ReportSuccess(*GM);
        Debug::Log("200");
        Debug::Log("Mission Clear");
        btnsss->SetActive(false);
    }
    for (int i = 0; i < 4; ++i) {
        if (btns.at(i)->interactable && !a) {
            Debug::Log("Button 1 pressed 1 time");
            a = true;
            scorevalue += 10;
            score->text = std::to_string(scorevalue);
        }
    }
    if (IsActiveNot) StartCoroutine(Turn());
}

BB_REGISTER(forcePT, "forcePT") {
    type.Field("anim", &forcePT::anim);
    type.State("countt", &forcePT::countt);
    type.Field("btns", &forcePT::btns);
    type.State("IsActiveNot", &forcePT::IsActiveNot);
    type.State("a", &forcePT::a);
    type.State("b", &forcePT::b);
    type.State("scorevalue", &forcePT::scorevalue);
    type.Field("score", &forcePT::score);
    type.Field("levelsucesss", &forcePT::levelsucesss, [](const forcePT&) { return false; });
    type.Field("levelfail", &forcePT::levelfail, [](const forcePT&) { return false; });
    type.Field("GM", &forcePT::GM);
    type.Field("btnsss", &forcePT::btnsss);
    type.Field("controlss", &forcePT::controlss);
    type.Field("timer", &forcePT::timer);
    type.Op("situpss", &forcePT::situpss);
    type.Op("pushups", &forcePT::pushups);
    type.Op("circless", &forcePT::circless);
    type.Op("bellys", &forcePT::bellys);
    type.Op("clickk", &forcePT::clickk);
}

}  // namespace brumbolt
