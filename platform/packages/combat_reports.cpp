/*
 * Holds the one report receiver as a plain pointer, which it never deletes.
 */
#include "platform/packages/combat_reports.h"

namespace bb {

namespace {
CombatReports* installed = nullptr;
}

CombatReports* CombatReports::Receiver() {
    return installed;
}

void CombatReports::Install(CombatReports* receiver) {
    installed = receiver;
}

}  // namespace bb
