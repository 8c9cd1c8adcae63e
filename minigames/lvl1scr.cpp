#include "minigames/lvl1scr.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

// A texture list shorter than the materials is a designer's slip: the materials without a
// texture keep theirs, and the developer line says so, rather than reading past the list.
void lvl1scr::Start() {
    const size_t n = std::min(chmats.size(), chtexts.size());
    for (size_t i = 0; i < n; ++i) chmats[i]->mainTexture = chtexts[i];
    if (chtexts.size() < chmats.size())
        Debug::Log("lvl1scr on '" + gameObject().name() + "': " + std::to_string(chmats.size()) +
                   " materials but " + std::to_string(chtexts.size()) + " textures");
}

BB_REGISTER(lvl1scr, "lvl1scr") {
    type.Field("chmats", &lvl1scr::chmats);
    type.Field("chtexts", &lvl1scr::chtexts);
}

}  // namespace brumbolt
