#pragma once
// The bathing routine: one item button takes the monster through shampoo, soap and towel in
// that order, and only the item due next can be used.
#include <vector>

#include "platform/core/engine.h"

namespace brumbolt {

class OnclickBoutton : public bb::Behaviour {
  public:
    bb::Ref<bb::GameObject> Soap;
    bb::Ref<bb::GameObject> Shampo;
    bb::Ref<bb::GameObject> Towel;
    bb::Ref<bb::GameObject> BtnMenuPanel;
    bb::Ref<bb::GameObject> SoapBtn;
    bb::Ref<bb::GameObject> ShampoBtn;
    bb::Ref<bb::GameObject> TowelBtn;
    float checker = 0;
    bb::Ref<bb::GameObject> chek;
    std::vector<bb::Ref<bb::GameObject>> chek2;
    static bb::Ref<OnclickBoutton> InstanceClick;

    void Onclick1();
    void PickShmpo();
    void PickSoap();
    void PickTowel();

    void Start() override;
    void Update() override;
};

}  // namespace brumbolt
