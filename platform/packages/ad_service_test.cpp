// The ad stand-in as the game's front end and game manager lean on it: requests kept in order,
// rewarded videos only where the setting has them, one advert at a time, and completion handlers
// that die with their owner.
#include "platform/packages/ad_service.h"

#include <gtest/gtest.h>

#include "platform/core/event_log.h"
#include "platform/core/registry.h"
#include "tests/testkit.h"

namespace bb {
// Failures name the calls, not their bytes.
void PrintTo(const AdRequest& r, std::ostream* os) {
    *os << ToString(r);
}

namespace {

class Probe : public Behaviour {
  public:
    int completed = 0;
};
BB_REGISTER(Probe, "AdServiceTestProbe") {}

class AdServiceTest : public test::EngineTest {
  protected:
    AdServiceTest() { ads.Reset(); }
    ~AdServiceTest() override { ads.Reset(); }
    AdService& ads = AdService::Instance();
    Probe& AddProbe(const std::string& name) {
        auto obj = GameObject::Create(name);
        return obj->AddComponent<Probe>();
    }
};

TEST_F(AdServiceTest, RecordsEveryRequestInOrderWithItsAnswer) {
    ads.SetRewardedPlacements({2, 3, 7, -1});  // numbers that are no placement are left out
    ads.LoadRewardedVideo(0);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable(0));
    EXPECT_TRUE(ads.IsRewardedVideoAvailable(3));
    EXPECT_FALSE(ads.IsRewardedVideoAvailable(7));
    ads.ShowRewardedVideo(1);  // none there
    ads.ShowRewardedVideo(2);
    ads.ShowInterstitial(0);  // the video is still playing
    const std::vector<AdRequest> expected = {
        {AdCall::LoadRewardedVideo, 0, true},        {AdCall::IsRewardedVideoAvailable, 0, false},
        {AdCall::IsRewardedVideoAvailable, 3, true}, {AdCall::IsRewardedVideoAvailable, 7, false},
        {AdCall::ShowRewardedVideo, 1, false},       {AdCall::ShowRewardedVideo, 2, true},
        {AdCall::ShowInterstitial, 0, false},
    };
    EXPECT_EQ(ads.requests(), expected);
    std::vector<std::string> events;
    for (const EventRecord& e : EventLog::All()) events.push_back(e.kind + " " + e.details);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "ad LoadRewardedVideo(0)", "ad IsRewardedVideoAvailable(0): no",
                          "ad IsRewardedVideoAvailable(3): yes",
                          "ad IsRewardedVideoAvailable(7): no", "ad ShowRewardedVideo(1) refused",
                          "ad ShowRewardedVideo(2)", "ad ShowInterstitial(0) refused"}));
    ASSERT_TRUE(ads.showing());
    EXPECT_EQ(ads.showing()->kind, AdKind::RewardedVideo);
    EXPECT_EQ(ads.showing()->placement, 2);
}

TEST_F(AdServiceTest, ShowRequestsOutsideThePlacementsAreRefused) {
    ads.SetRewardedPlacements({0, 1, 2, 3, 4});
    for (int p : {-1, 5, 1000}) {
        ads.ShowInterstitial(p);
        ads.ShowRewardedVideo(p);
    }
    EXPECT_FALSE(ads.showing());
    for (auto& r : ads.requests()) EXPECT_FALSE(r.answer) << ToString(r);
    EXPECT_TRUE(Debug::Contains("Ads: no placement 5"));
}

// Adverts run on real time: at time scale 0 (a paused level) they still end, and a rewarded
// video fires its event exactly when its two seconds are up, an interstitial never.
TEST_F(AdServiceTest, AdvertsPlayForTheirLengthInRealTime) {
    AdPlayback playback(*engine);
    ads.SetRewardedPlacements({4});
    Probe& probe = AddProbe("GameManager");
    ads.AddRewardedVideoCompleted(probe, [&] { ++probe.completed; });
    Time::timeScale = 0;

    ads.ShowInterstitial(1);
    Frames(59);
    EXPECT_TRUE(ads.showing());
    Frames(1);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(probe.completed, 0);

    ads.ShowRewardedVideo(4);
    Frames(119);
    EXPECT_TRUE(ads.showing());
    EXPECT_EQ(probe.completed, 0);
    Frames(1);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(probe.completed, 1);
    EXPECT_TRUE(Debug::Contains("Ads: rewarded video at placement 4 watched to the end"));
    EXPECT_EQ(EventLog::All().back().details, "RewardedVideoCompleted(4)");
}

// The game asks at every moment it means to; the cap decides what reaches the screen. Calls are
// 10 s of play apart, the first advert closes in between.
TEST_F(AdServiceTest, TheFrequencyCapShowsOneInterstitialOfTwoCloseTogether) {
    AdPlayback playback(*engine);
    struct Case {
        double cap;
        bool secondShown;
    };
    for (Case c : {Case{AdService::kDefaultInterstitialCap, false}, Case{0, true}}) {
        ads.Reset();
        ads.SetInterstitialCap(c.cap);
        ads.ShowInterstitial(3);
        Frames(600);
        ads.ShowInterstitial(4);
        ASSERT_EQ(ads.requests().size(), 2u);
        EXPECT_TRUE(ads.requests()[0].answer) << c.cap;
        EXPECT_EQ(ads.requests()[1].answer, c.secondShown) << c.cap;
    }
    EXPECT_TRUE(Debug::Contains("Ads: interstitial at placement 4 held back by the frequency cap"));
}

// Only play counts: a paused game or an advert on screen earns no time toward the next one.
TEST_F(AdServiceTest, TheCapCountsPlayNotPauseNorAdverts) {
    AdPlayback playback(*engine);
    ads.SetInterstitialCap(90);
    ads.ShowInterstitial(0);
    Time::timeScale = 0;
    Frames(120 * 60);
    ads.ShowInterstitial(1);
    EXPECT_FALSE(ads.requests().back().answer) << "no play since the last advert";
    Time::timeScale = 1;
    Frames(89 * 60);
    ads.ShowInterstitial(2);
    EXPECT_FALSE(ads.requests().back().answer);
    Frames(60);
    ads.ShowInterstitial(3);
    EXPECT_TRUE(ads.requests().back().answer);
}

// The close button ends an advert at once; a rewarded video closed early pays nothing.
TEST_F(AdServiceTest, TheCloseButtonEndsTheAdvertWithoutAReward) {
    ads.SetRewardedPlacements({2});
    Probe& probe = AddProbe("GameManager");
    ads.AddRewardedVideoCompleted(probe, [&] { ++probe.completed; });
    for (bool rewarded : {true, false}) {
        if (rewarded)
            ads.ShowRewardedVideo(2);
        else
            ads.ShowInterstitial(2);
        ads.Advance(0.5);
        ads.Close();
        EXPECT_FALSE(ads.showing());
        ads.Advance(AdService::kRewardedSeconds);
    }
    EXPECT_EQ(probe.completed, 0);
    EXPECT_TRUE(Debug::Contains("Ads: rewarded video at placement 2 closed"));
}

TEST_F(AdServiceTest, HandlersDoNotOutliveTheirOwner) {
    ads.SetRewardedPlacements({2});
    Probe& gone = AddProbe("OldScene");
    Probe& kept = AddProbe("Kept");
    Probe& withdrawn = AddProbe("Withdrawn");
    int goneCalls = 0;
    ads.AddRewardedVideoCompleted(gone, [&] { ++goneCalls; });
    ads.AddRewardedVideoCompleted(kept, [&] { ++kept.completed; });
    ads.AddRewardedVideoCompleted(kept, [&] { ++kept.completed; });  // each registration counts
    auto id = ads.AddRewardedVideoCompleted(withdrawn, [&] { ++withdrawn.completed; });
    ads.RemoveRewardedVideoCompleted(id);
    Destroy(gone.gameObject());
    Frames(1);
    EXPECT_EQ(ads.rewardedHandlerCount(), 2u);

    ads.ShowRewardedVideo(2);
    ads.Advance(AdService::kRewardedSeconds);
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(kept.completed, 2);
    EXPECT_EQ(withdrawn.completed, 0);

    // A scene change takes every owner of the old scene with it.
    Load(R"({ "scene": "Next", "objects": [] })");
    EXPECT_EQ(ads.rewardedHandlerCount(), 0u);
}

// A handler that fails is reported like any callback and does not stop the others.
TEST_F(AdServiceTest, AFailingHandlerDoesNotStopTheOthers) {
    ads.SetRewardedPlacements({0});
    Probe& a = AddProbe("A");
    Probe& b = AddProbe("B");
    Ref<GameObject> empty;
    ads.AddRewardedVideoCompleted(a, [&] { empty->SetActive(true); });
    ads.AddRewardedVideoCompleted(b, [&] { ++b.completed; });
    ads.ShowRewardedVideo(0);
    ads.Advance(AdService::kRewardedSeconds);
    EXPECT_EQ(b.completed, 1);
    size_t reports = 0;
    for (auto& t : Debug::Texts())
        if (t.find("rewarded-video handler") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1u) << ::testing::PrintToString(Debug::Texts());
}

}  // namespace
}  // namespace bb
