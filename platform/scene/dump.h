#pragma once
// The running scene as an inspector shows it, as JSON: every object with its path, activeSelf,
// activeInHierarchy, tag, world position and rotation, and every component with its type,
// enabled and registered fields. Objects and components referred to are written by path.
#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/core/registry.h"

namespace bb {

Json DumpScene(const Scene& scene);

}  // namespace bb
