#pragma once
// The colour choice in the middle of a level, for the monster or for a sofa: a question panel
// (yes or no), then a colour panel with three colours and a done button. A colour button puts
// its material on every listed part, whichever panel is open; the last one pressed stays for
// the rest of the scene. Nothing is stored.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/material.h"

namespace brumbolt {

class texturechange : public bb::Behaviour {
  public:
    bb::MaterialRef ChanegMaterial;  // the monster's colour of `white`
    bb::MaterialRef blue;
    bb::MaterialRef Purple;
    std::vector<bb::Ref<bb::GameObject>> PlayerMaterial;  // the monster's recoloured parts
    bb::Ref<bb::GameObject> colorpanel;
    bb::Ref<bb::GameObject> mainpanel;
    bb::Ref<bb::GameObject> hudmanager;  // kept for the editor; nothing reads it
    bb::MaterialRef sofa1;
    bb::MaterialRef sofa2;
    bb::MaterialRef sofa3;
    std::vector<bb::Ref<bb::GameObject>> sofamaterial;  // the sofa's recoloured parts
    bb::Ref<bb::GameObject> mainsofapanel;
    bb::Ref<bb::GameObject> sofacolorpanel;

    // The monster's panels.
    void yesbtn();
    void nobtn();
    void white();
    void purple();
    void Bluee();
    void donebtn();
    // The sofa's.
    void sofayes();
    void sofano();
    void Sofa1();
    void Sofa2();
    void Sofa3();
    void sofadonebtn();

    // A scene may use one half only; the other half's fields then stay empty.
    bool UsesMonster() const;
    bool UsesSofa() const;

  private:
    static void Paint(const std::vector<bb::Ref<bb::GameObject>>& parts, const bb::MaterialRef& m);
};

}  // namespace brumbolt
