#include "level/control_objectives.h"

#include "platform/core/registry.h"
#include "platform/ui/image.h"

using namespace bb;

namespace brumbolt {

void ControlObjectives::Start() {
    // The items copy their background from the image beside the template's label when the list
    // opens, so the picture goes there first. A template without that image still opens.
    if (GameObject* item = ObjectiveList->itemText->gameObject().parentObject())
        if (item->transform().childCount() > 0)
            if (auto image = item->transform().GetChild(0).GetComponent<Image>())
                image->sprite = sp;
    ObjectiveList->Show();
}

void ControlObjectives::Update() {
    ObjectiveList->Show();
}

void ControlObjectives::closeObjectivePopUp() {
    gameObject().SetActive(false);
}

BB_REGISTER(ControlObjectives, "ControlObjectives") {
    type.Field("ObjectiveList", &ControlObjectives::ObjectiveList);
    type.Field("sp", &ControlObjectives::sp);
    type.Field("optionTexts", &ControlObjectives::optionTexts);
    type.Field("optionSprites", &ControlObjectives::optionSprites);
    type.Op("closeObjectivePopUp", &ControlObjectives::closeObjectivePopUp);
}

}  // namespace brumbolt
