/*
 * Asks a small calculation and lets the right pick through to a stored callback. generateQuestion
 * draws the numbers, SetQuestion shows them and deals the answers to the three buttons, and a
 * tapped button hands its number back to answerQuestion. OnEnable asks nothing, so the opener has
 * to set currentCallback and start a question itself.
 */
#include "frontend/screens/ParentalGate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {
void Show(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.get()) t->text = value;
}
} // namespace

void parentalAnswerButton::onClick() {
    PlayClick();
    Flip();
    if (ParentalGate* gate = pGate.get()) gate->answerQuestion(_answer);
}

void parentalAnswerButton::setAnswer(int answer) {
    _answer = answer;
    if (engine::ui::Text* t = answerText.get()) t->text = std::to_string(answer);
}

void ParentalGate::OnEnable() {
    if (engine::GameObject* b = charSwitchButton.get()) b->SetActive(false);
}

void ParentalGate::OnDisable() {
    if (engine::GameObject* b = charSwitchButton.get()) b->SetActive(true);
}

void ParentalGate::generateQuestion() {
    // At least 23 less at most 19 leaves 4 or more, so a difference is never negative.
    const int a = engine::Random::Range(23, 69);
    const int b = engine::Random::Range(3, 19);
    const bool plus = engine::Random::value() > 0.5f;
    const int slot = engine::Random::Range(1, 4);
    SetQuestion(a, b, plus, slot);
}

void ParentalGate::SetQuestion(int a, int b, bool plus, int slot) {
    _currentAnswer = plus ? a + b : a - b;
    Show(operatorSymbol, plus ? "+" : "-");
    Show(firstnumber, std::to_string(a));
    Show(secondnumber, std::to_string(b));
    Show(sum, "?");
    const int x = _currentAnswer;
    // One row per slot: 30 - 7 in slot 2 gives x = 23 and the answers 24, 23, 25. A slot outside 1
    // to 3 uses the first row.
    const int values[3][3] = {{x, x + 1, x + 2}, {x + 1, x, x + 2}, {x + 1, x + 2, x}};
    const int row = (slot >= 1 && slot <= 3) ? slot - 1 : 0;
    const engine::Ref<parentalAnswerButton>* buttons[3] = {&answer1, &answer2, &answer3};
    for (int i = 0; i < 3; ++i)
        if (parentalAnswerButton* button = buttons[i]->get()) button->setAnswer(values[row][i]);
}

void ParentalGate::answerQuestion(int answer) {
    // A hidden gate takes no answers: a tap queued before it closed cannot pass it again.
    if (!gameObject().activeInHierarchy()) return;
    if (answer != _currentAnswer) {
        generateQuestion();
        return;
    }
    // The callback is taken before it runs, so one right answer opens the way once.
    std::function<void()> callback = std::move(currentCallback);
    // A moved-from std::function has no specified content, so it is emptied here, before the call;
    // a callback that stores a new one keeps it.
    currentCallback = nullptr;
    // The callback may destroy the gate, so afterwards the object is reached only through this
    // Ref.
    engine::Ref<engine::GameObject> self(&gameObject());
    if (callback) callback();
    if (engine::GameObject* go = self.get()) go->SetActive(false);
}
