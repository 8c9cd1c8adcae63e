/*
 * Runs a labelling board from its instruction to the moment all pictures are placed. Start stores
 * the language, resets the counts and launches ShowInstruction, which enables the start button
 * after its wait. Slotted and NotSlotted then count the drops, and the right drop that matches the
 * number of Draggables leads to Complete.
 */
#include "activities/labe_image.h"

#include "activities/slot_handler.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"

using namespace bb;

namespace brumbolt {

void LabeImage::Start() {
    PlayerPrefs::SetString(kLanguageKey, Language);
    Language = PlayerPrefs::GetString(kLanguageKey);
    RightDecisions = 0;
    WrongDecisions = 0;
    TaptoStart->gameObject().SetActive(true);
    StartCoroutine(ShowInstruction());
}

Routine LabeImage::ShowInstruction() {
    // The button's first child must exist and carry a Text, as nothing here checks for either.
    Text& caption = *TaptoStart->transform().GetChild(0).gameObject().GetComponent<Text>();
    caption.text = Instruction;
    co_await Wait(kInstructionTime);
    // (Looked up again: the wait is long enough for the scene to have changed under it.)
    TaptoStart->transform().GetChild(0).gameObject().GetComponent<Text>()->text = "Tap to Start";
    TaptoStart->SetInteractable(true);
}

void LabeImage::TaptooStart() {
    TaptoStart->gameObject().SetActive(false);
}

void LabeImage::Slotted() {
    RightDecisions += 1;
    Debug::Log(SlotHandler::SlottedObject->name() + " slotted");
    // The comparison follows the increment, so a board with three pictures completes on the third
    // right drop, while one with an empty Draggables never does.
    if (RightDecisions == static_cast<int>(Draggables.size())) Complete();
}

void LabeImage::NotSlotted() {
    WrongDecisions += 1;
}

void LabeImage::Complete() {
    Debug::Log(gameObject().name() + " is completed");
    NextObject->SetActive(true);
    gameObject().SetActive(false);
}

BB_REGISTER(LabeImage, "LabeImage") {
    type.Base<Behaviour>();
    type.Field("Language", &LabeImage::Language);
    type.Field("Draggables", &LabeImage::Draggables);
    type.Field("TaptoStart", &LabeImage::TaptoStart);
    type.Field("NextObject", &LabeImage::NextObject);
    type.Field("Instruction", &LabeImage::Instruction);
    type.State("RightDecisions", &LabeImage::RightDecisions);
    type.State("WrongDecisions", &LabeImage::WrongDecisions);
    type.Op("TaptooStart", &LabeImage::TaptooStart);
    type.Op("Slotted", &LabeImage::Slotted);
    type.Op("NotSlotted", &LabeImage::NotSlotted);
}

}  // namespace brumbolt
