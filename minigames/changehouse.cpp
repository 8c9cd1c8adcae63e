/*
 * Maps the saved "key" to a house set, four numbers to each: 6, for instance, shows the second set
 * and hides the others.
 */
#include "minigames/changehouse.h"

#include "platform/core/registry.h"
#include "platform/store/settings_store.h"

using namespace bb;

namespace brumbolt {

void changehouse::Start() {
    const int key = PlayerPrefs::GetInt("key");
    int shown = -1;
    if (key >= 1 && key <= 4)
        shown = 0;
    else if (key >= 5 && key <= 8)
        shown = 1;
    else if (key >= 9 && key <= 12)
        shown = 2;
    // Outside 1 to 12 the houses stay as authored.
    if (shown < 0) return;
    for (int i = 0; i < 3; ++i) houses.at(i)->SetActive(i == shown);
}

BB_REGISTER(changehouse, "changehouse") {
    type.Field("houses", &changehouse::houses);
}

}  // namespace brumbolt
