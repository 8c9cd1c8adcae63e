#include "frontend/loading_bar_script.h"

#include <algorithm>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void LoadingBarScript::Start() {
    StartCoroutine(LoadScene());
}

void LoadingBarScript::LoadButton() {
    StartCoroutine(LoadScene());
}

float LoadingBarScript::BarFill(float progress) {
    return std::clamp(progress * 3.0f, 0.0f, 1.0f);
}

Routine LoadingBarScript::LoadScene() {
    // The screen is drawn once before the load begins.
    co_await NextFrame();
    auto async = SceneManager::LoadSceneAsync("1");
    async->allowSceneActivation = true;
    async_ = async;
    std::ostringstream progress;
    progress << async->progress();
    Debug::Log("Pro :" + progress.str());
    while (!async->isDone()) {
        loadingbar->SetFillAmount(BarFill(async->progress()));
        co_await NextFrame();
    }
    if (!async->failed()) co_return;
    // A broken level file must not strand the player on this screen: say so, then go home.
    m_Text->text = kFailedText;
    co_await WaitRealtime(kFailedSeconds);
    SceneManager::LoadScene("Menu");
}

BB_REGISTER(LoadingBarScript, "LoadingBarScript") {
    type.Field("m_Text", &LoadingBarScript::m_Text);
    type.Field("loadingbar", &LoadingBarScript::loadingbar);
    type.Op("LoadButton", &LoadingBarScript::LoadButton);
}

}  // namespace brumbolt
