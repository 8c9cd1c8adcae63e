#include "level/CursorLockHide.h"

#include "level/game_manager.h"
#include "platform/core/application.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void CursorLockHide::Start() {
    Cursor::SetVisible(false);
    held_ = true;
}

// Switched on again after it gave the pointer back, it hides it again.
void CursorLockHide::Update() {
    if (GameManager::Instance && GameManager::Instance->levelEnded()) {
        Release();
        return;
    }
    if (!held_) Cursor::SetVisible(false);
    Cursor::SetLockState(CursorLockMode::Locked);
    held_ = true;
}

void CursorLockHide::OnDisable() {
    Release();
}

// Only a lock this component holds is given back; one it never took is not its to release.
void CursorLockHide::Release() {
    if (!held_) return;
    held_ = false;
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
}

BB_REGISTER(CursorLockHide, "CursorLockHide") {}

}  // namespace brumbolt
