#pragma once
// The quiz shown on a scene object: questions of two to four answers read from a small JSON
// file, one at a time on the object's text and answer buttons. A right answer scores; after
// the last question the quiz says it is finished, and passed or failed by its pass mark, through
// calls bound in the scene (a level's named task, its game manager). Every question shown and
// answer given is recorded, so tests and the runner can read the quiz back.
//
//     { "questions": [ { "text": "Where do we cross?", "answers": ["Zebra crossing", "Anywhere"],
//                        "right": 0 } ] }
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace bb {

struct QuizQuestion {
    std::string text;
    std::vector<std::string> answers;
    int right = 0;
};

// The questions of a quiz file, or what is wrong with it and where.
struct QuizContent {
    std::vector<QuizQuestion> questions;
    std::string error;  // empty when the file is good
};
QuizContent ParseQuiz(const std::string& text, const std::string& file);

class Quiz : public Behaviour {
  public:
    static constexpr int kMaxAnswers = 4;

    Asset questions;  // the quiz file
    Ref<Text> questionText;
    std::vector<Ref<Button>> answerButtons;  // up to four; unused ones are hidden
    Ref<Text> scoreText;
    Ref<Text> replyText;  // "Right!" or "Wrong!" after each answer
    int passMark = 1;     // right answers needed to pass
    Event onFinished;
    Event onPassed;
    Event onFailed;

    // Kept by the quiz.
    int current = 0;
    int score = 0;
    bool finished = false;
    std::vector<std::string> record;  // "show 0", "answer 0 1 right", "passed 2/3", ...

    void Answer(int index);
    void Answer0() { Answer(0); }
    void Answer1() { Answer(1); }
    void Answer2() { Answer(2); }
    void Answer3() { Answer(3); }
    const std::vector<QuizQuestion>& content() const { return content_; }

    void OnEnable() override;

  private:
    void Load();
    void Show();
    void Finish();
    std::vector<QuizQuestion> content_;
    bool loaded_ = false;
};

}  // namespace bb
