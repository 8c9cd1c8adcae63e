// The classroom: the teacher's cue, the quiz twelve seconds in, and the quiz itself: its file
// read defensively, its answers scored and its end reported to the level.
#include <gtest/gtest.h>

#include "level/level_start_cutscene.h"
#include "minigames/lvl3scr.h"
#include "minigames/minigame_test_fixture.h"
#include "minigames/teacheranim.h"
#include "platform/packages/quiz.h"

namespace bb::test {
using namespace ::brumbolt;
namespace {

// Each message names the file, then the place inside it, then what was expected there, so an
// author can find the mistake. The last case is the smallest valid quiz and gives no error.
TEST(QuizFile, BrokenFilesSayWhatIsWrongAndWhere) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{", "q.json: : not a JSON file"},
        {R"({"questions": 3})", "q.json: questions: expected a list of questions"},
        {R"({"questions": []})", "q.json: questions: the quiz has no question"},
        {R"({"questions": [{"answers": ["a", "b"], "right": 0}]})",
         "q.json: questions[0].text: expected the question's text"},
        {R"({"questions": [{"text": "t", "answers": ["a"], "right": 0}]})",
         "q.json: questions[0].answers: expected two to four answers"},
        {R"({"questions": [{"text": "t", "answers": ["a", "b", "c", "d", "e"], "right": 0}]})",
         "q.json: questions[0].answers: expected two to four answers"},
        {R"({"questions": [{"text": "t", "answers": ["a", 2], "right": 0}]})",
         "q.json: questions[0].answers[1]: expected a text"},
        {R"({"questions": [{"text": "t", "answers": ["a", "b"], "right": 2}]})",
         "q.json: questions[0].right: expected the number of the right answer, from 0"},
        {R"({"questions": [{"text": "t", "answers": ["a", "b"], "right": 1}]})", ""},
    };
    for (const Case& c : cases) {
        const QuizContent q = ParseQuiz(c.text, "q.json");
        EXPECT_EQ(q.error, c.error) << c.text;
        // An error and questions exclude each other: when a message is expected, the list must be
        // empty, so a quiz with one bad entry is refused whole and not played in part.
        EXPECT_EQ(q.questions.empty(), *c.error != '\0') << c.text;
    }
}

// Builds the classroom as a JSON list of objects. Quiz and Class start inactive and the flight's
// cutscene disabled, so a test can see each of them being switched on.
std::string ClassScene() {
    std::string answers;
    // Four answer buttons, a0 to a3, placed at 0.2, 0.4, 0.6 and 0.8 and tied to Answer0 to
    // Answer3. The comma goes before every one but the first, to keep the list valid JSON.
    for (int i = 0; i < 4; ++i)
        answers += (i ? "," : "") + Key("a" + std::to_string(i), 0.2f + 0.2f * i, "quiz", "Quiz",
                                        "Answer" + std::to_string(i));
    // The pass mark is 2. The two endings go to different objects, the level for a pass and the
    // game manager for a fail, which lets the tests count them apart.
    return "[" + std::string(R"(
    { "id": "teacher", "name": "Teacher", "components": [ { "type": "Animator", "fields": {
        "controller": )") +
           Triggers({"a"}) + R"( } }, { "type": "teacheranim" } ] },
    { "id": "flight", "name": "Flight", "components": [ { "type": "LevelStartCutscene", "enabled": false } ] },
    { "id": "quiz", "name": "Quiz", "active": false, "components": [
        { "type": "Canvas" }, { "type": "RectTransform", "fields": { "anchorMin": [0, 0],
          "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
        { "type": "Quiz", "fields": { "questions": { "asset": "quizzes/road.json" },
          "questionText": { "ref": "question", "component": "Text" },
          "scoreText": { "ref": "points", "component": "Text" },
          "replyText": { "ref": "reply", "component": "Text" }, "passMark": 2,
          "answerButtons": [ { "ref": "a0", "component": "Button" }, { "ref": "a1", "component": "Button" },
                             { "ref": "a2", "component": "Button" }, { "ref": "a3", "component": "Button" } ],
          "onPassed": [ { "target": "level", "component": "LevelManager", "method": "MissionSucceeded" } ],
          "onFailed": [ { "target": "gm", "component": "GameManager", "method": "onFail" } ] } } ],
      "children": [ { "id": "question", "name": "Question", "components": [ { "type": "Text" } ] },
        { "id": "points", "name": "Points", "components": [ { "type": "Text" } ] },
        { "id": "reply", "name": "Reply", "components": [ { "type": "Text" } ] }, )" +
           answers + R"( ] },
    { "name": "Class", "active": false, "components": [ { "type": "Lvl3scr", "fields": {
        "quizgame": { "ref": "quiz" }, "teacher": { "ref": "teacher" }, "cam": { "ref": "flight" } } } ] } ])";
}

class ClassroomTest : public MiniGameTest {
  protected:
    // The scene is opened first and Class switched on after it, so the twelve seconds are counted
    // from here with everything it refers to in place.
    void SetUp() override {
        OpenWith(ClassScene());
        Obj("Class").SetActive(true);
        Frames(1);
    }
    Quiz& quiz() { return Get<Quiz>("Quiz"); }
};

// Looks just before and just after the twelfth second, at about 11.9 and 12.1, so a cue that comes
// early fails as well as one that comes late.
TEST_F(ClassroomTest, TheQuizComesUpTwelveSecondsInWithTheTeacherFrozen) {
    Seconds(11.9);
    EXPECT_FALSE(Active("Quiz"));
    EXPECT_TRUE(Get<Animator>("Teacher").enabled());
    EXPECT_FALSE(Get<LevelStartCutscene>("Flight").enabled());
    Seconds(0.2);
    EXPECT_TRUE(Active("Quiz"));
    EXPECT_FALSE(Get<Animator>("Teacher").enabled());
    EXPECT_TRUE(Get<LevelStartCutscene>("Flight").enabled());
    // The text comes from quizzes/road.json, so rewording that file's questions means changing the
    // tests here too.
    EXPECT_EQ(Get<Text>("Quiz/Question").text, "Where do we cross the road?");
    EXPECT_FALSE(Active("Quiz/a3")) << "three answers: the fourth button is put away";
}

// Built on MiniGameTest and not ClassroomTest, whose SetUp would open the whole classroom first;
// the teacher alone is enough for this cue.
TEST_F(MiniGameTest, TheTeacherIsCuedFiveSecondsIn) {
    OpenWith(R"([ { "name": "Teacher", "active": false, "components": [ { "type": "Animator",
        "fields": { "controller": )" +
             Triggers({"a"}) + R"( } }, { "type": "teacheranim" } ] } ])");
    // Starts the five seconds; the checks at 4.9 and 5.1 stand on either side of them.
    Obj("Teacher").SetActive(true);
    Seconds(4.9);
    EXPECT_FALSE(Fired("Teacher", "a"));
    Seconds(0.2);
    EXPECT_TRUE(Fired("Teacher", "a"));
}

// Answers tapped in turn, and how the quiz ends.
struct QuizCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    // Button numbers, one for each question in turn; the right ones are 0, 1 and 2.
    std::vector<int> taps;
    int score;
    // Both false means the quiz has not ended.
    bool won, lost;
};

// Inherits the classroom's SetUp, so each case plays a fresh quiz.
class QuizRounds : public ClassroomTest, public ::testing::WithParamInterface<QuizCase> {};

TEST_P(QuizRounds, RightAnswersScoreAndThePassMarkDecides) {
    const QuizCase& c = GetParam();
    // Just past the twelfth second, since the buttons cannot be pressed before the quiz is up.
    Seconds(12.2);
    for (int t : c.taps) {
        Press("Quiz/a" + std::to_string(t));
        Frames(1);
    }
    // Leaves time for the ending to be reported, and for a wrong second report to show up in the
    // counts.
    Seconds(3);
    EXPECT_EQ(quiz().score, c.score) << c.name;
    EXPECT_EQ(Get<Text>("Quiz/Points").text, std::to_string(c.score) + "/3") << c.name;
    // An exact count, so a pass reported twice fails as surely as one not reported.
    EXPECT_EQ(Successes(), c.won ? 1 : 0) << c.name;
    EXPECT_EQ(Failures(), c.lost ? 1 : 0) << c.name;
}

// TwoRight misses only the second question and just reaches the mark of 2. Unfinished has 2 points
// as well but neither wins nor loses, as the mark is judged only after the last question.
// TapsAfterTheEnd adds two taps that must change neither the score nor the single success.
INSTANTIATE_TEST_SUITE_P(Cases, QuizRounds,
                         ::testing::Values(QuizCase{"AllRight", {0, 1, 2}, 3, true, false},
                                           QuizCase{"TwoRight", {0, 0, 2}, 2, true, false},
                                           QuizCase{"OneRight", {1, 1, 3}, 1, false, true},
                                           QuizCase{"Unfinished", {0, 1}, 2, false, false},
                                           QuizCase{
                                               "TapsAfterTheEnd", {0, 1, 2, 0, 0}, 3, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The same button is wrong for the first question and right for the second, which shows that a
// wrong answer also moves the quiz on.
TEST_F(ClassroomTest, TheReplySaysRightOrWrong) {
    Seconds(12.2);
    Press("Quiz/a1");
    EXPECT_EQ(Get<Text>("Quiz/Reply").text, "Wrong!");
    Press("Quiz/a1");
    EXPECT_EQ(Get<Text>("Quiz/Reply").text, "Right!");
    EXPECT_EQ(Get<Text>("Quiz/Question").text, "Which side do we look first?");
    // The first question, with three answers, had put this button away; one with four must bring
    // it back.
    EXPECT_TRUE(Active("Quiz/a3"));
}

}  // namespace
}  // namespace bb::test
