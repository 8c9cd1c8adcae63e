#pragma once
// For the props' tests: the small level scene with its objective list renamed to the dark
// house's chain, a bare object per scene reference a prop needs, and a stranger's collider
// beside the monster's.
#include <string>
#include <vector>

#include "level/level_test_fixture.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/json.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/image.h"
#include "props/inventory.h"

namespace bb::test {

class PropsTest : public LevelTest {
  public:
    // Opens the level with these objectives, each 90 s, and begins play.
    void OpenWith(const std::vector<std::string>& names) {
        Open();
        auto& list = objectives().objectives;
        list.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i) list[i] = {names[i], "do " + names[i], 90, false};
        Play();
        Debug::Clear();
    }
    Ref<GameObject> Thing(const std::string& name, bool active = true) {
        auto g = GameObject::Create(name);
        g->SetActive(active);
        return g;
    }
    Button& Btn(const std::string& name, bool interactable = true) {
        auto& b = Thing(name)->AddComponent<Button>();
        b.interactable = interactable;
        return b;
    }
    // An inventory whose every object is a bare one named after its field, the in-hand items,
    // the panels and the buttons hidden and the panel buttons not yet owned, as a level lays
    // them out; it starts with the next frame.
    inventory& MakeInventory(int32_t waittime = 3) {
        auto& inv = Thing("Inventory")->AddComponent<inventory>();
        inv.tourchon = Thing("tourchon", true);
        inv.tourchoff = Thing("tourchoff", false);
        inv.tourch = Thing("tourch", false);
        inv.batry = Thing("batry", false);
        inv.maintorch = Thing("maintorch", true);
        inv.inventrypanel = Thing("inventrypanel", false);
        inv.key1 = Thing("key1", true);
        inv.keyinhand = Thing("keyinhand", false);
        inv.pickkey1btn = Thing("pickkey1btn", false);
        inv.spear = Thing("spear", true);
        inv.spearpickbtn = Thing("spearpickbtn", false);
        inv.spearinhand = Thing("spearinhand", false);
        inv.axe = Thing("axe", true);
        inv.axepickbutn = Thing("axepickbutn", false);
        inv.axeinhand = Thing("axeinhand", false);
        inv.firsaidbox = Thing("firsaidbox", true);
        inv.firstaidpickbtnn = Thing("firstaidpickbtnn", false);
        inv.firstaidinhandd = Thing("firstaidinhandd", false);
        inv.fuse = Thing("fuse", true);
        inv.fusepickbtn = Thing("fusepickbtn", false);
        inv.fuseinhand = Thing("fuseinhand", false);
        inv.bloodbowl = Thing("bloodbowl", true);
        inv.bloodbowlpikbtn = Thing("bloodbowlpikbtn", false);
        inv.bloodbowlinhand = Thing("bloodbowlinhand", false);
        inv.blodbownatdropplace = Thing("blodbownatdropplace", true);
        inv.arow = Thing("arow", true);
        inv.blooddropbtn = Thing("blooddropbtn", false);
        inv.batrypickbtn = Thing("batrypickbtn", false);
        inv.battry = Thing("battry", true);
        inv.hintpanel = Thing("hintpanel", false);
        inv.hint1 = Thing("hint1", false);
        inv.hint3 = Thing("hint3", false);
        inv.hint4 = Thing("hint4", false);
        inv.hint6 = Thing("hint6", false);
        inv.hint7 = Thing("hint7", false);
        inv.grandmother = Thing("grandmother", true);
        inv.lady = Thing("lady", true);
        inv.bro = Thing("bro", false);
        inv.ingamecutscene = Thing("ingamecutscene", false);
        inv.Key1btn = &Btn("Key1btn", false);
        inv.spearpanelbtn = &Btn("spearpanelbtn", false);
        inv.axepanelbtn = &Btn("axepanelbtn", false);
        inv.firstaidpanelbtn = &Btn("firstaidpanelbtn", false);
        inv.fusepanelbtn = &Btn("fusepanelbtn", false);
        inv.bloodbowlpanelinhand = &Btn("bloodbowlpanelinhand", false);
        inv.radio = Thing("radio");
        inv.radio->AddComponent<AudioSource>();
        auto& mask = Thing("Mask")->AddComponent<Image>();
        mask.fillMethod = FillMethod::Horizontal;
        inv.Mask = &mask;
        inv.waittime = waittime;
        return inv;
    }
    // A door whose controller knows the one trigger the props fire.
    Animator& Door(const std::string& name) {
        auto& a = Thing(name)->AddComponent<Animator>();
        a.controller = AnimatorController::FromJson(Json::parse(
            R"({"parameters": [{"name": "close", "type": "trigger"}], "layers": [{"states": [{"name": "Shut"}]}]})"));
        return a;
    }
    Collider& Monster() { return Get<CharacterController>("Monster"); }
    Collider& Stranger() {
        if (!stranger_) stranger_ = &Thing("Stranger")->AddComponent<BoxCollider>();
        return *stranger_;
    }
    std::string Current() { return level().ObjectiveName; }

  private:
    Collider* stranger_ = nullptr;
};

}  // namespace bb::test
