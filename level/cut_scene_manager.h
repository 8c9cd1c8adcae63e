#pragma once
// Carried by level scenes and referred to by the level manager; it has no behaviour yet.
#include "platform/core/engine.h"

namespace brumbolt {

class CutSceneManager : public bb::Behaviour {};

}  // namespace brumbolt
