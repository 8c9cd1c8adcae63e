/*
 * Button handlers for two independent dialogues, one per set of parts. Yes hides the HUD controls
 * and swaps the question panel for the colour panel; no and done each close their panel and bring
 * the controls back. The colour handlers all go through Paint and leave the panels alone, so a
 * player can try several colours before pressing done. The registration at the end ties fields and
 * handlers to names and gives each half's fields a test of whether that half is in use.
 */
#include "presentation/texturechange.h"

#include "level/hud_popup_manager.h"
#include "platform/core/registry.h"
#include "platform/render/renderer.h"

using namespace bb;

namespace brumbolt {

void texturechange::yesbtn() {
    HUD_PopupManager::Instance->onhideControl();
    mainpanel->SetActive(false);
    colorpanel->SetActive(true);
}

void texturechange::nobtn() {
    mainpanel->SetActive(false);
    HUD_PopupManager::Instance->onshowcontrol();
}

// PlayerMaterial is the list of objects to recolour; the material put on them is the second
// argument.
void texturechange::white() {
    Paint(PlayerMaterial, ChanegMaterial);
}
void texturechange::purple() {
    Paint(PlayerMaterial, Purple);
}
void texturechange::Bluee() {
    Paint(PlayerMaterial, blue);
}

// Done applies nothing itself, since each colour press has already painted; with no press, the
// parts keep the material they had.
void texturechange::donebtn() {
    colorpanel->SetActive(false);
    HUD_PopupManager::Instance->onshowcontrol();
}

void texturechange::sofayes() {
    HUD_PopupManager::Instance->onhideControl();
    mainsofapanel->SetActive(false);
    sofacolorpanel->SetActive(true);
}

void texturechange::sofano() {
    HUD_PopupManager::Instance->onshowcontrol();
    mainsofapanel->SetActive(false);
}

// Sofa1 the handler and sofa1 the material differ only in case.
void texturechange::Sofa1() {
    Paint(sofamaterial, sofa1);
}
void texturechange::Sofa2() {
    Paint(sofamaterial, sofa2);
}
void texturechange::Sofa3() {
    Paint(sofamaterial, sofa3);
}

void texturechange::sofadonebtn() {
    sofacolorpanel->SetActive(false);
    HUD_PopupManager::Instance->onshowcontrol();
}

// The parts share the one material, as the designer's material asset would be shared.
void texturechange::Paint(const std::vector<Ref<GameObject>>& parts, const MaterialRef& m) {
    // Dereferenced ahead of the loop, so an empty colour is caught even when the list has no
    // parts, and before the first part changes.
    m.deref();  // an empty colour is a missing reference, never a part left undrawn
    for (auto& part : parts) part->GetComponent<Renderer>()->SetMaterial(m);
}

// One set field is enough: with only `blue` filled in, this is true and UsesSofa is false.
// hudmanager does not count.
bool texturechange::UsesMonster() const {
    return ChanegMaterial || blue || Purple || !PlayerMaterial.empty() || colorpanel || mainpanel;
}

bool texturechange::UsesSofa() const {
    return sofa1 || sofa2 || sofa3 || !sofamaterial.empty() || mainsofapanel || sofacolorpanel;
}

BB_REGISTER(texturechange, "texturechange") {
    auto monster = [](const texturechange& c) { return c.UsesMonster(); };
    auto sofa = [](const texturechange& c) { return c.UsesSofa(); };
    type.Field("ChanegMaterial", &texturechange::ChanegMaterial, monster);
    type.Field("blue", &texturechange::blue, monster);
    type.Field("Purple", &texturechange::Purple, monster);
    type.Field("PlayerMaterial", &texturechange::PlayerMaterial, monster);
    type.Field("colorpanel", &texturechange::colorpanel, monster);
    type.Field("mainpanel", &texturechange::mainpanel, monster);
    // Answers false for every object, even one whose monster half is in use.
    type.Field("hudmanager", &texturechange::hudmanager,
               [](const texturechange&) { return false; });
    type.Field("sofa1", &texturechange::sofa1, sofa);
    type.Field("sofa2", &texturechange::sofa2, sofa);
    type.Field("sofa3", &texturechange::sofa3, sofa);
    type.Field("sofamaterial", &texturechange::sofamaterial, sofa);
    type.Field("mainsofapanel", &texturechange::mainsofapanel, sofa);
    type.Field("sofacolorpanel", &texturechange::sofacolorpanel, sofa);
    type.Op("yesbtn", &texturechange::yesbtn);
    type.Op("nobtn", &texturechange::nobtn);
    type.Op("white", &texturechange::white);
    type.Op("purple", &texturechange::purple);
    type.Op("Bluee", &texturechange::Bluee);
    type.Op("donebtn", &texturechange::donebtn);
    type.Op("sofayes", &texturechange::sofayes);
    type.Op("sofano", &texturechange::sofano);
    type.Op("Sofa1", &texturechange::Sofa1);
    type.Op("Sofa2", &texturechange::Sofa2);
    type.Op("Sofa3", &texturechange::Sofa3);
    type.Op("sofadonebtn", &texturechange::sofadonebtn);
}

}  // namespace brumbolt
