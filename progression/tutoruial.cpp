#include "progression/tutoruial.h"

#include "level/level_manager.h"
#include "platform/core/registry.h"
#include "platform/store/settings_store.h"

using namespace bb;

namespace brumbolt {

void tutoruial::Start() {
    abc = true;
    p = 0;
    Time::timeScale = 0;
    count = 0;
    p = PlayerPrefs::GetInt("p1");
}

void tutoruial::nextt() {
    count += 1;
}

void tutoruial::ShowPage(const Ref<GameObject>& page) {
    canvs->SetActive(false);
    for (const Ref<GameObject>* each : {&t1, &t2, &t3}) (*each)->SetActive(*each == page);
}

void tutoruial::Update() {
    if (p == 1) {
        canvs->SetActive(true);
        canv->SetActive(false);
        Time::timeScale = 1;
        // Once is enough: doing it every frame would undo every pause from here on.
        SetEnabled(false);
        return;
    }
    if (!abc || p != 0) return;
    // The level's other managers unfreeze the game when they start, in whatever order the scene
    // starts them; while a page is up the game stays frozen.
    Time::timeScale = 0;
    if (count == 0)
        ShowPage(t1);
    else if (count == 1)
        ShowPage(t2);
    else if (count == 2)
        ShowPage(t3);
    // Two taps in one frame on the last page carry the count past 3: paged through all the same.
    if (count >= 3) {
        canvs->SetActive(true);
        p = 1;
        abc = false;
        PlayerPrefs::SetInt("p1", 1);
        Time::timeScale = 1;
        canv->SetActive(false);
        SetEnabled(false);
        LevelManager::instance->cutscenefortutorial();
    }
}

BB_REGISTER(tutoruial, "tutoruial") {
    type.Field("t1", &tutoruial::t1);
    type.Field("t2", &tutoruial::t2);
    type.Field("t3", &tutoruial::t3);
    type.Field("canv", &tutoruial::canv);
    type.Field("canvs", &tutoruial::canvs);
    type.State("count", &tutoruial::count);
    type.State("p", &tutoruial::p);
    type.State("abc", &tutoruial::abc);
    type.Op("nextt", &tutoruial::nextt);
}

}  // namespace brumbolt
