/*
 * Polls the list's value each frame and writes the banner when it differs from the last one seen.
 * Start records the opening value so that it counts as seen already. An index outside the options
 * is remembered too, but announces nothing.
 */
#include "level/objective_banner.h"

#include "platform/core/registry.h"

using namespace bb;

namespace brumbolt {

void ObjectiveBanner::Start() {
    if (list) seen_ = list->value();
}

void ObjectiveBanner::Update() {
    if (!list || !banner) return;
    if (list->value() != seen_) {
        seen_ = list->value();
        const auto& options = list->options;
        if (seen_ >= 0 && seen_ < static_cast<int>(options.size())) {
            shown_ = "New objective: " + options[seen_];
            banner->text = shown_;
            until_ = Time::time + seconds;
        }
    }
    // A negative until_ means no announcement is waiting to be cleared.
    if (until_ >= 0 && Time::time >= until_) {
        until_ = -1;
        // Something else may have spoken on the banner since; that is left alone.
        if (banner->text == shown_) banner->text = "";
    }
}

BB_REGISTER(ObjectiveBanner, "ObjectiveBanner") {
    type.Field("list", &ObjectiveBanner::list);
    type.Field("banner", &ObjectiveBanner::banner);
    type.Field("seconds", &ObjectiveBanner::seconds);
}

}  // namespace brumbolt
