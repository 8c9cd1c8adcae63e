// A fresh start puts every process-wide service back the way a new run finds it, so what one
// test leaves behind cannot reach the next.
#include "platform/core/fresh_start.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/packages/ad_service.h"
#include "platform/packages/store_page.h"
#include "platform/packages/touch_input.h"
#include "platform/packages/vehicle_settings.h"
#include "platform/store/settings_store.h"
#include "tests/testkit.h"

namespace bb::test {
namespace {

class Backends : public AudioBackend, public ApplicationBackend {};

TEST(FreshStart, EveryServiceStartsOver) {
    const TempDir before{"brumbolt-fresh"}, after{"brumbolt-fresh"};
    Backends backends;
    // The draws come straight after a reset, so they are the opening of the random sequence; the
    // second reset winds it back before the services are used.
    ResetServices({before.str()});
    std::vector<float> firstDraws;
    for (int i = 0; i < 3; ++i) firstDraws.push_back(Random::value());
    ResetServices({before.str()});
    // `use` leaves a mark on a service, and `fresh` tells whether that mark is gone after the
    // reset.
    struct Service {
        const char* name;
        std::function<void()> use;
        std::function<bool()> fresh;
    };
    const Service services[] = {
        {"settings store",
         [&] {
             PlayerPrefs::Open(before.str());
             PlayerPrefs::SetInt("openlevel", 5);
         },
         [&] {
             // A missing key alone would not show which directory the store uses, so its path must
             // also have moved from `before` to `after`.
             return !PlayerPrefs::HasKey("openlevel") &&
                    PlayerPrefs::Store().path() == (after / "settings.db").string();
         }},
        {"ad service",
         [] {
             AdService::Instance().SetRewardedPlacements({1});
             AdService::Instance().ShowInterstitial(0);
         },
         [] {
             return AdService::Instance().requests().empty() && !AdService::Instance().showing() &&
                    !AdService::Instance().IsRewardedVideoAvailable(1);
         }},
        {"audio",
         [&] {
             Audio::SetBackend(&backends);
             Audio::Record({});
         },
         [&] { return Audio::requests().empty() && &Audio::backend() != &backends; }},
        {"application",
         [&] {
             Application::SetBackend(&backends);
             Application::OpenURL("https://example.invalid");
             Screen::SetSize(100, 50);
             Cursor::SetLockState(CursorLockMode::Locked);
         },
         [] {
             return Application::openedURLs().empty() && Screen::width() == 1280 &&
                    Cursor::lockState() == CursorLockMode::None;
         }},
        {"touch input", [] { TouchInput::SetSimulateMouseWithTouches(true); },
         [] { return !TouchInput::simulateMouseWithTouches(); }},
        {"vehicle settings", [] { VehicleSettings::Instance().controllerType = 1; },
         [] { return VehicleSettings::Instance().controllerType == 0; }},
        {"store page", [] { StorePage::SetHost("good.example"); },
         [] { return StorePage::Address().find("good.example") == std::string::npos; }},
        {"log", [] { Debug::Log("left over"); }, [] { return Debug::Lines().empty(); }},
        {"random numbers", [] { Random::value(); },
         [&] {
             // `use` drew one number, so without a reset this comparison would begin at the second
             // draw of the sequence.
             for (float v : firstDraws)
                 if (Random::value() != v) return false;
             return true;
         }},
    };
    // All the services are marked first, then one reset has to clear them together. Checking each
    // in turn after its own reset would not show that.
    for (const Service& s : services) s.use();
    ResetServices({after.str()});
    for (const Service& s : services) EXPECT_TRUE(s.fresh()) << s.name;
    // `backends` is a local, so both services are made to drop their pointers to it before it
    // goes, even when a check above has failed. The last reset then takes the services off the
    // `after` directory.
    Application::SetBackend(nullptr);
    Audio::SetBackend(nullptr);
    ResetServices({});
}

}  // namespace
}  // namespace bb::test
