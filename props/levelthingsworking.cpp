/*
 * Turns taps on a button into progress on a slider. Each tap adds to currentValue, copies it to
 * the slider and then tests for the end, so the filling tap hides the controls and shows them
 * again in the same call. While a is false a tap adds nothing.
 */
#include "props/levelthingsworking.h"

#include <cstdio>

#include "level/hud_popup_manager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {
namespace {

// Six figures, as designers read values in the log: the float's last bits are noise here.
std::string FloatText(float v) {
    // The longest %g text, such as -1.17549e-38, needs 13 bytes with its terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

void levelthingsworking::starttask() {
    b = true;
    if (a && currentValue != 1.0f) {
        currentValue += 0.05f;
        HUD_PopupManager::Instance->onhideControl();
        slide->SetValue(currentValue);
    }
    // Starting from 0, the twentieth tap finishes: rounding leaves the float sum just above 1,
    // about 1.0000001, which >= accepts.
    if (currentValue >= 1.0f) {
        HUD_PopupManager::Instance->onshowcontrol();
        playtask->gameObject().SetActive(false);
        slide->gameObject().SetActive(false);
        workinganim->SetActive(false);
    }
    Debug::Log(FloatText(currentValue));
    Debug::Log(FloatText(slide->value()));
}

BB_REGISTER(levelthingsworking, "levelthingsworking") {
    type.Field("feder", &levelthingsworking::feder);
    type.Field("workinganim", &levelthingsworking::workinganim);
    type.Field("playtask", &levelthingsworking::playtask);
    type.Field("slide", &levelthingsworking::slide);
    type.Field("currentValue", &levelthingsworking::currentValue);
    type.Field("a", &levelthingsworking::a);
    type.Field("b", &levelthingsworking::b);
    type.Op("starttask", &levelthingsworking::starttask);
}

}  // namespace brumbolt
