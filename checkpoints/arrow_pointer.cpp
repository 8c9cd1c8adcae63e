#include "checkpoints/arrow_pointer.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void ArrowPointer::Update() {
    // Between two checkpoints there is nothing to face; the arrow keeps its last direction.
    auto target = GameObject::FindWithTag("CP");
    if (!target) return;
    transform().LookAt(target->transform().position());
}

BB_REGISTER(ArrowPointer, "ArrowPointer") {}

}  // namespace brumbolt
