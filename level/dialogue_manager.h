#pragma once
// Carried by level scenes and referred to by the level manager; it has no behaviour yet.
#include "platform/core/engine.h"

namespace brumbolt {

class DialogueManager : public bb::Behaviour {};

}  // namespace brumbolt
