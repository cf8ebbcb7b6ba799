#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "frontend/widgets/CommonButton.h"

class ParentalGate;

// One of the arithmetic gate's three answers.
class parentalAnswerButton final : public CommonButton {
public:
    engine::Ref<engine::ui::Text> answerText;
    engine::Ref<ParentalGate> pGate;

    void onClick() override;
    void setAnswer(int answer);
    int Answer() const { return _answer; }

private:
    int _answer = 0;
};

// The arithmetic gate: a sum or difference with three answers to pick from. A wrong pick
// asks a new question; the right one runs the callback once and hides the gate.
class ParentalGate final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> charSwitchButton;
    engine::Ref<parentalAnswerButton> answer1;
    engine::Ref<parentalAnswerButton> answer2;
    engine::Ref<parentalAnswerButton> answer3;
    engine::Ref<engine::ui::Text> firstnumber;
    engine::Ref<engine::ui::Text> secondnumber;
    engine::Ref<engine::ui::Text> sum;
    engine::Ref<engine::ui::Text> operatorSymbol;
    std::function<void()> currentCallback;

    void OnEnable() override;
    void OnDisable() override;

    void generateQuestion();
    // The question for a, b and the operator, with the answer in `slot` (1 to 3).
    void SetQuestion(int a, int b, bool plus, int slot);
    void answerQuestion(int answer);
    int CurrentAnswer() const { return _currentAnswer; }

private:
    int _currentAnswer = 0;
};
