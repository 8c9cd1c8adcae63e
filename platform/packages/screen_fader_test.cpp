// The screen fader: requests run one after the other, each from where the last left the
// screen, and the squares variant is found in the scene or made from its template.
#include "platform/packages/screen_fader.h"

#include <gtest/gtest.h>

#include "platform/core/assets.h"
#include "platform/core/registry.h"
#include "tests/testkit.h"

namespace bb {
namespace {

struct FaderHolder : Behaviour {
    Template prefab;
};
BB_REGISTER(FaderHolder, "FaderTestHolder") {
    type.Field("prefab", &FaderHolder::prefab);
}

class FaderTest : public test::EngineTest {
  protected:
    SquaresFader& Build(bool startCovered) {
        Load(std::string(R"({ "scene": "T", "objects": [ { "name": "Fader", "components": [
            { "type": "SquaresFader", "fields": { "startCovered": )") +
             (startCovered ? "true" : "false") + R"( } } ] } ] })");
        return Get<SquaresFader>("Fader");
    }
};

// A get-out asks for a cover over 1 s and then an uncover over 2 s in one go: the uncover
// waits for the cover to end.
TEST_F(FaderTest, RequestsRunOneAfterTheOther) {
    SquaresFader& f = Build(false);
    Frames(1);
    f.FadeIn(1);
    f.FadeOut(2);
    EXPECT_TRUE(f.fading());
    struct Step {
        double seconds;
        float amount;
    };
    const Step steps[] = {{0.5, 0.5f}, {0.5, 1}, {1, 0.5f}, {1, 0}, {1, 0}};
    for (const Step& s : steps) {
        Seconds(s.seconds);
        EXPECT_NEAR(f.coverAmount(), s.amount, 1e-4) << "at " << Time::time;
    }
    EXPECT_FALSE(f.fading());
    ASSERT_EQ(f.requests.size(), 2u);
    EXPECT_EQ(f.requests[0], (FadeRequest{true, 1, 0}));
    EXPECT_EQ(f.requests[1], (FadeRequest{false, 2, 0}));
}

// An uncover of a clear screen still takes its time, and a cover asked meanwhile waits for it.
TEST_F(FaderTest, AFadeToWhereTheScreenAlreadyIsStillTakesItsTurn) {
    SquaresFader& f = Build(false);
    Frames(1);
    f.FadeOut(1);
    f.FadeIn(1);
    Seconds(1);
    EXPECT_NEAR(f.coverAmount(), 0, 1e-4);
    Seconds(0.5);
    EXPECT_NEAR(f.coverAmount(), 0.5f, 1e-4);
}

TEST_F(FaderTest, StartsCoveredOrClearAndStandsStillWhilePaused) {
    EXPECT_FLOAT_EQ(Build(true).coverAmount(), 1);
    SquaresFader& f = Build(false);
    EXPECT_FLOAT_EQ(f.coverAmount(), 0);
    Frames(1);
    f.FadeIn(2);
    Time::timeScale = 0;
    Seconds(1);
    EXPECT_FLOAT_EQ(f.coverAmount(), 0);
    Time::timeScale = 1;
    Seconds(1);
    EXPECT_NEAR(f.coverAmount(), 0.5f, 1e-4);
}

// A length of 0 or less, or not a number, is at once, and does not hold up what comes after.
TEST_F(FaderTest, ABadLengthIsAtOnce) {
    SquaresFader& f = Build(false);
    Frames(1);
    f.FadeIn(std::numeric_limits<float>::quiet_NaN());
    f.FadeOut(-3);
    f.FadeIn(0);
    f.FadeOut(1);
    Frames(1);
    EXPECT_NEAR(f.coverAmount(), 1 - 1.0f / 60, 1e-4);
    Seconds(1);
    EXPECT_FALSE(f.fading());
}

// The cover eases in and out: nothing when clear, the colour's own alpha when full, and slower
// than a straight line near both ends so the fade has no visible start or stop.
TEST_F(FaderTest, TheCoverIsAnEasedFade) {
    SquaresFader& f = Build(true);
    struct Case {
        float cover, alpha, opacity;
    };
    for (Case c : {Case{0, 1, 0}, Case{1, 1, 1}, Case{0.5f, 1, 0.5f}, Case{0.1f, 1, 0.028f},
                   Case{0.9f, 1, 0.972f}, Case{1, 0.5f, 0.5f}, Case{-1, 1, 0}, Case{2, 1, 1}}) {
        f.cover = c.cover;
        f.color.a = c.alpha;
        EXPECT_NEAR(f.Opacity(), c.opacity, 1e-3f) << c.cover << " " << c.alpha;
    }
}

// The level's HUD uses the scene's squares fader when there is one, else a copy of its
// template; a reference to no template gives none.
TEST_F(FaderTest, FoundInTheSceneOrMadeFromTheTemplate) {
    scenes.reset();
    scenes = std::make_unique<SceneManager>(*engine, test::FixtureDir() + "/level", true);
    const std::string holder = R"({ "name": "Holder", "components": [
        { "type": "FaderTestHolder", "fields": { "prefab": { "template": "SquaresFader" } } } ] })";
    Load(R"({ "scene": "T", "objects": [ )" + holder + R"(, { "name": "Fader", "components": [
        { "type": "SquaresFader" } ] } ] })");
    EXPECT_EQ(SquaresFader::FindOrCreate(Get<FaderHolder>("Holder").prefab).get(),
              &Get<SquaresFader>("Fader"));
    EXPECT_EQ(engine->scene().roots().size(), 2u);

    Load(R"({ "scene": "T", "objects": [ )" + holder + " ] }");
    Ref<SquaresFader> made = SquaresFader::FindOrCreate(Get<FaderHolder>("Holder").prefab);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->gameObject().name(), "ScreenFader");
    EXPECT_TRUE(made->gameObject().activeInHierarchy());

    Load(R"({ "scene": "T", "objects": [ { "name": "Empty" } ] })");
    EXPECT_FALSE(SquaresFader::FindOrCreate(Template{}));
}

}  // namespace
}  // namespace bb
