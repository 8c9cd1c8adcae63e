/*
 * Turns a JSON quiz file into checked questions and plays them one by one on the scene's text and
 * buttons. OnEnable loads the file on first use, clears the progress and shows the first question;
 * an accepted Answer is marked and recorded, then leads to the next question or to Finish. A file
 * that can't be read or parsed leaves content_ empty, and OnEnable and Answer then do nothing
 * visible.
 */
#include "platform/packages/quiz.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_manager.h"

namespace bb {

QuizContent ParseQuiz(const std::string& text, const std::string& file) {
    QuizContent out;
    // Drops the questions gathered so far, so a caller gets a whole quiz or none, never the good
    // part of a faulty file.
    auto fail = [&](const std::string& where, const std::string& what) {
        out.questions.clear();
        out.error = file + ": " + where + ": " + what;
        return out;
    };
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("", "not a JSON file");
    if (!j.is_object() || !j.contains("questions") || !j["questions"].is_array())
        return fail("questions", "expected a list of questions");
    if (j["questions"].empty()) return fail("questions", "the quiz has no question");
    for (size_t i = 0; i < j["questions"].size(); ++i) {
        const auto& q = j["questions"][i];
        const std::string at = "questions[" + std::to_string(i) + "]";
        // The contains test must come before the lookup in each of these checks, because reading a
        // missing key of a const JSON object is undefined.
        if (!q.is_object() || !q.contains("text") || !q["text"].is_string())
            return fail(at + ".text", "expected the question's text");
        if (!q.contains("answers") || !q["answers"].is_array() || q["answers"].size() < 2 ||
            q["answers"].size() > Quiz::kMaxAnswers)
            return fail(at + ".answers", "expected two to four answers");
        QuizQuestion question;
        question.text = q["text"];
        for (size_t a = 0; a < q["answers"].size(); ++a) {
            if (!q["answers"][a].is_string())
                return fail(at + ".answers[" + std::to_string(a) + "]", "expected a text");
            question.answers.push_back(q["answers"][a]);
        }
        // Checked after the answers are read, since their count is the upper bound: with three
        // answers, 0 to 2 pass and 3 is refused.
        if (!q.contains("right") || !q["right"].is_number_integer() || q["right"] < 0 ||
            q["right"] >= static_cast<int>(question.answers.size()))
            return fail(at + ".right", "expected the number of the right answer, from 0");
        question.right = q["right"];
        out.questions.push_back(std::move(question));
    }
    return out;
}

void Quiz::Load() {
    // Set before reading, so a file that fails is logged once and not tried again each time the
    // object is switched on.
    loaded_ = true;
    std::string file = questions.path;
    // With a scene manager the path counts from its assets folder; without one it is opened as
    // written.
    if (SceneManager* scenes = SceneManager::Current())
        file = (std::filesystem::path(scenes->assetsDir()) / questions.path).string();
    std::ifstream in(file);
    if (!in) {
        Debug::Log("Quiz on '" + gameObject().name() + "': cannot read " + questions.path);
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    QuizContent parsed = ParseQuiz(text.str(), questions.path);
    if (!parsed.error.empty()) {
        Debug::Log("Quiz on '" + gameObject().name() + "': " + parsed.error);
        return;
    }
    content_ = std::move(parsed.questions);
}

// A quiz shown again (a level played once more without a reload) starts from its first question.
void Quiz::OnEnable() {
    if (!loaded_) Load();
    current = 0;
    score = 0;
    finished = false;
    if (content_.empty()) return;
    Show();
}

// Needs current to be a valid index, or at() throws; OnEnable and Answer see to that before
// calling.
void Quiz::Show() {
    const QuizQuestion& q = content_.at(current);
    record.push_back("show " + std::to_string(current));
    questionText->text = q.text;
    for (size_t b = 0; b < answerButtons.size(); ++b) {
        Button& button = *answerButtons[b];
        // With three answers and four buttons, the button at index 3 is switched off. The setting
        // is made anew for every question, so it returns when a later one has four answers.
        const bool used = b < q.answers.size();
        button.gameObject().SetActive(used);
        if (!used) continue;
        if (auto label = button.gameObject().GetComponentInChildren<Text>())
            label->text = q.answers[b];
    }
    if (scoreText) scoreText->text = std::to_string(score) + "/" + std::to_string(content_.size());
}

void Quiz::Answer(int index) {
    if (finished || content_.empty()) return;
    const QuizQuestion& q = content_.at(current);
    // Ignores a number the question has no answer for, such as 3 when it has three answers;
    // nothing is scored or recorded.
    if (index < 0 || index >= static_cast<int>(q.answers.size())) return;
    const bool right = index == q.right;
    if (right) score += 1;
    // Recorded before current moves on, so the line names the question that was answered.
    record.push_back("answer " + std::to_string(current) + " " + std::to_string(index) +
                     (right ? " right" : " wrong"));
    if (replyText) replyText->text = right ? "Right!" : "Wrong!";
    if (scoreText) scoreText->text = std::to_string(score) + "/" + std::to_string(content_.size());
    // Of three questions, answering the last takes current from 2 to 3, which is no valid index;
    // from then on the finished flag keeps Answer from reading past the end.
    if (++current < static_cast<int>(content_.size())) return Show();
    Finish();
}

void Quiz::Finish() {
    // Set before the events go out, so a handler that calls Answer is ignored.
    finished = true;
    // Worked out before any handler runs; a score equal to the mark passes.
    const bool passed = score >= passMark;
    record.push_back(std::string(passed ? "passed " : "failed ") + std::to_string(score) + "/" +
                     std::to_string(content_.size()));
    onFinished.Invoke();
    (passed ? onPassed : onFailed).Invoke();
}

BB_REGISTER(Quiz, "Quiz") {
    type.Field("questions", &Quiz::questions);
    type.Field("questionText", &Quiz::questionText);
    type.Field("answerButtons", &Quiz::answerButtons);
    type.Field("scoreText", &Quiz::scoreText);
    type.Field("replyText", &Quiz::replyText);
    type.Field("passMark", &Quiz::passMark);
    type.Field("onFinished", &Quiz::onFinished);
    type.Field("onPassed", &Quiz::onPassed);
    type.Field("onFailed", &Quiz::onFailed);
    type.State("current", &Quiz::current);
    type.State("score", &Quiz::score);
    type.State("finished", &Quiz::finished);
    type.Op("Answer", &Quiz::Answer);
    type.Op("Answer0", &Quiz::Answer0);
    type.Op("Answer1", &Quiz::Answer1);
    type.Op("Answer2", &Quiz::Answer2);
    type.Op("Answer3", &Quiz::Answer3);
}

}  // namespace bb
