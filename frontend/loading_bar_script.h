#pragma once
// The loading screen: loads the level scene in the background behind a progress bar and lets it
// take over the moment it is ready.
#include <memory>

#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace brumbolt {

class LoadingBarScript : public bb::Behaviour {
  public:
    bb::Ref<bb::Text> m_Text;       // the caption; the load leaves it alone
    bb::Ref<bb::Image> loadingbar;  // filled to the share loaded

    void Start() override;
    void LoadButton();

    // The bar runs three times ahead of the load: full from a third on, so the last stretch of
    // a load never looks stuck.
    static float BarFill(float progress);
    static constexpr const char* kFailedText = "The level could not be loaded";
    static constexpr double kFailedSeconds = 2.0;
    // The load under way, for whoever watches the screen (tests); null before it starts.
    const std::shared_ptr<bb::AsyncOperation>& load() const { return async_; }

  private:
    bb::Routine LoadScene();
    std::shared_ptr<bb::AsyncOperation> async_;
};

}  // namespace brumbolt
