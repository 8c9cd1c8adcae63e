/*
 * Steps a washing routine through three items, with checker as the shared state: 0 means shampoo
 * is due, 1 soap and 2 towel. Update turns checker into which buttons can be pressed; a Pick
 * method shows its item, closes the menu panel and moves checker on. Onclick1 serves a single
 * button by choosing the Pick method from checker.
 */
#include "minigames/onclick_boutton.h"

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"

using namespace bb;

namespace brumbolt {

Ref<OnclickBoutton> OnclickBoutton::InstanceClick;

namespace {
void Usable(Ref<GameObject>& holder, bool on) {
    holder->GetComponent<Button>()->SetInteractable(on);
}
}  // namespace

void OnclickBoutton::Start() {
    // With several of these in a scene, the last one to start is the one held here.
    InstanceClick = this;
}

// The Pick methods do not look at checker themselves, so for separate item buttons the order rests
// on these flags.
void OnclickBoutton::Update() {
    if (checker == 0) {
        Usable(SoapBtn, false);
        Usable(TowelBtn, false);
    } else if (checker == 1) {
        Usable(SoapBtn, true);
        Usable(ShampoBtn, false);
        Usable(TowelBtn, false);
    } else if (checker == 2) {
        Usable(TowelBtn, true);
        Usable(SoapBtn, false);
        Usable(ShampoBtn, false);
    }
}

// The Pick methods store only 0, 1 and 2, which a float holds exactly, so plain comparison works.
// Any other value set by the scene matches no branch and the press does nothing.
void OnclickBoutton::Onclick1() {
    if (checker == 0)
        PickShmpo();
    else if (checker == 1)
        PickSoap();
    else if (checker == 2)
        PickTowel();
}

void OnclickBoutton::PickShmpo() {
    Debug::Log("pick");
    Shampo->SetActive(true);
    BtnMenuPanel->SetActive(false);
    checker = 1;
}

void OnclickBoutton::PickSoap() {
    Shampo->SetActive(false);
    Soap->SetActive(true);
    BtnMenuPanel->SetActive(false);
    checker = 2;
}

// Soap is left showing beside the towel, unlike shampoo, which PickSoap hides.
void OnclickBoutton::PickTowel() {
    Towel->SetActive(true);
    BtnMenuPanel->SetActive(false);
    checker = 0;
}

BB_REGISTER(OnclickBoutton, "OnclickBoutton") {
    type.Field("Soap", &OnclickBoutton::Soap);
    type.Field("Shampo", &OnclickBoutton::Shampo);
    type.Field("Towel", &OnclickBoutton::Towel);
    type.Field("BtnMenuPanel", &OnclickBoutton::BtnMenuPanel);
    type.Field("SoapBtn", &OnclickBoutton::SoapBtn);
    type.Field("ShampoBtn", &OnclickBoutton::ShampoBtn);
    type.Field("TowelBtn", &OnclickBoutton::TowelBtn);
    type.Field("checker", &OnclickBoutton::checker);
    type.Field("chek", &OnclickBoutton::chek, [](const OnclickBoutton&) { return false; });
    type.Field("chek2", &OnclickBoutton::chek2, [](const OnclickBoutton&) { return false; });
    type.Static("InstanceClick", &OnclickBoutton::InstanceClick);
    type.Op("Onclick1", &OnclickBoutton::Onclick1);
    type.Op("PickShmpo", &OnclickBoutton::PickShmpo);
    type.Op("PickSoap", &OnclickBoutton::PickSoap);
    type.Op("PickTowel", &OnclickBoutton::PickTowel);
}

}  // namespace brumbolt
