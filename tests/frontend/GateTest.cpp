/*
 * Checks the two gates that keep children from parts of the game: an arithmetic question with
 * three answers, and a year of birth that must give an age from 18 to 120. The arithmetic tests
 * build a ParentalGate from bare objects, set or generate a question, answer it and count how
 * often the callback runs. The year tests type into a DOBPanelEntry, submit twice and count the
 * success and failure events. Both gates must give at most one outcome, however often the player
 * taps.
 */
#include "frontend/ScreenFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/screens/DOBPanelEntry.h"
#include "frontend/screens/ParentalGate.h"

#include <array>

namespace {
using engine::GameObject;

// An arithmetic gate of code-made parts: three answer buttons with their texts.
class ArithmeticGateTest : public fetest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gateObject = GameObject::Create("Gate");
        gate = gateObject->AddComponent<ParentalGate>();
        // The gate writes into these texts and buttons when a question is set, so the slots are
        // filled before a test calls SetQuestion.
        for (auto* slot : {&gate->firstnumber, &gate->secondnumber, &gate->sum, &gate->operatorSymbol})
            *slot = GameObject::Create("Text", gateObject)->AddComponent<engine::ui::Text>();
        engine::Ref<parentalAnswerButton>* answers[] = {&gate->answer1, &gate->answer2, &gate->answer3};
        for (auto* slot : answers) {
            auto* button = GameObject::Create("Answer", gateObject)->AddComponent<parentalAnswerButton>();
            button->answerText = GameObject::Create("Label", &button->gameObject())->AddComponent<engine::ui::Text>();
            // The button passes its tap on to the gate through this link, which is what lets a
            // test call onClick on the button itself.
            button->pGate = gate;
            *slot = button;
        }
        // Counting the passes, rather than setting a flag, lets a test notice a callback that runs
        // twice.
        gate->currentCallback = [this] { ++passes; };
    }
    std::array<int, 3> Answers() const {
        return {gate->answer1->Answer(), gate->answer2->Answer(), gate->answer3->Answer()};
    }

    GameObject* gateObject = nullptr;
    ParentalGate* gate = nullptr;
    int passes = 0;
};

TEST_F(ArithmeticGateTest, TheRightAnswerSitsInItsSlotAndTheOthersFollowIt) {
    // The right answer is 23 - 18 = 5 and the wrong ones are 6 and 7. With slot 2 the 5 takes the
    // middle button, and 6 and 7 fill the remaining buttons from left to right, giving 6, 5, 7.
    const std::pair<int, std::array<int, 3>> slots[] = {{1, {5, 6, 7}}, {2, {6, 5, 7}}, {3, {6, 7, 5}}};
    for (const auto& [slot, expected] : slots) {
        gate->SetQuestion(23, 18, false, slot);
        EXPECT_EQ(Answers(), expected) << "slot " << slot;
        EXPECT_EQ(gate->operatorSymbol->text, "-");
        EXPECT_EQ(gate->firstnumber->text, "23");
        EXPECT_EQ(gate->secondnumber->text, "18");
        EXPECT_EQ(gate->sum->text, "?");
        EXPECT_EQ(gate->answer2->answerText->text, std::to_string(expected[1]));
    }
    // The third argument chooses addition, so 68 + 3 gives 71. These are the largest first and the
    // smallest second number that a generated question may use.
    gate->SetQuestion(68, 3, true, 2);
    EXPECT_EQ(gate->CurrentAnswer(), 71);
}

TEST_F(ArithmeticGateTest, GeneratedQuestionsStayInTheirRanges) {
    // The numbers are random, so many rounds are run to make a value outside the range likely to
    // show up.
    for (int i = 0; i < 300; ++i) {
        gate->generateQuestion();
        const int a = std::stoi(gate->firstnumber->text), b = std::stoi(gate->secondnumber->text);
        // These limits keep a subtraction positive: the smallest possible result is 23 - 18 = 5,
        // and the largest sum is 68 + 18 = 86.
        ASSERT_GE(a, 23);
        ASSERT_LE(a, 68);
        ASSERT_GE(b, 3);
        ASSERT_LE(b, 18);
        ASSERT_EQ(gate->CurrentAnswer(), gate->operatorSymbol->text == "+" ? a + b : a - b);
        const auto answers = Answers();
        // Exactly one button may carry the right number; a wrong answer equal to it would give a
        // second way through.
        ASSERT_EQ(std::count(answers.begin(), answers.end(), gate->CurrentAnswer()), 1);
    }
}

TEST_F(ArithmeticGateTest, AWrongAnswerAsksAgainAndTheRightOnePassesOnce) {
    gate->SetQuestion(30, 5, true, 1);
    // The right answer is 35, so 36 is wrong by one. The gate must stay open and leave the
    // callback unspent.
    gate->answerQuestion(36);
    EXPECT_EQ(passes, 0);
    EXPECT_TRUE(gateObject->activeSelf());

    // The question is set again because the wrong answer may have replaced it. In slot 3 the
    // answer 35 belongs to answer3, which is then tapped.
    gate->SetQuestion(30, 5, true, 3);
    gate->answer3->onClick();
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(gateObject->activeSelf());
    // A second tap on the same answer (queued before the gate closed) passes nothing.
    gate->answer3->onClick();
    // Even with the gate reopened and the current answer given, passes stays at 1, because a new
    // pass needs a new currentCallback.
    gateObject->SetActive(true);
    gate->answerQuestion(gate->CurrentAnswer());
    EXPECT_EQ(passes, 1) << "the callback is spent by the first pass";
}

TEST_F(ArithmeticGateTest, TheGateHidesTheHeroSwitchWhileOpen) {
    auto* heroSwitch = GameObject::Create("Switch");
    // Closed first, so that the switch is already assigned when the gate is next activated; hiding
    // and showing the switch follow the gate's activation.
    gateObject->SetActive(false);
    gate->charSwitchButton = heroSwitch;
    gateObject->SetActive(true);
    EXPECT_FALSE(heroSwitch->activeSelf());
    gateObject->SetActive(false);
    EXPECT_TRUE(heroSwitch->activeSelf());
}

struct YearCase {
    const char* name;
    int yearsAgo;          // used when text is empty
    const char* text;      // taken as is when set
    int successes;
    int failures;
};

// Runs once per row of the table below, with a new panel and new counters each time.
class YearOfBirthGate : public fetest::ScreenTest, public ::testing::WithParamInterface<YearCase> {};

TEST_P(YearOfBirthGate, PassesAgesFromEighteenToOneHundredAndTwenty) {
    const YearCase& c = GetParam();
    auto* panelObject = GameObject::Create("Panel");
    auto* entry = panelObject->AddComponent<DOBPanelEntry>();
    entry->DOBInput = GameObject::Create("Field", panelObject)->AddComponent<engine::ui::InputField>();
    Step();
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Parental_Gate");
    int successes = 0, failures = 0;
    entry->OnSuccess.Add([&] { ++successes; });
    entry->OnFail.Add([&] { ++failures; });
    // An empty text is still a set text, since the test is for a null pointer. The other rows are
    // counted back from the current year, so the table does not age.
    entry->DOBInput->set_text(c.text ? c.text : std::to_string(DOBPanelEntry::CurrentYear() - c.yearsAgo));
    entry->HandleSubmitDOB();
    entry->HandleSubmitDOB();   // a double tap gives no second outcome
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(failures, c.failures);
    // Closing the panel must give back the screen name that was current before it opened.
    GameObject::DestroyImmediate(panelObject);
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Splash");
}

// 18 and 120 are the last ages that pass, 17 and 121 the first that fail, and next year gives an
// age of -1. The smallest int is there because subtracting it from the current year would
// overflow. A number too long for an int gives no outcome at all, while an empty field counts as a
// failure.
INSTANTIATE_TEST_SUITE_P(Table, YearOfBirthGate,
                         ::testing::Values(YearCase{"Eighteen", 18, nullptr, 1, 0},
                                           YearCase{"OneHundredTwenty", 120, nullptr, 1, 0},
                                           YearCase{"Seventeen", 17, nullptr, 0, 1},
                                           YearCase{"OneHundredTwentyOne", 121, nullptr, 0, 1},
                                           YearCase{"NextYear", -1, nullptr, 0, 1},
                                           YearCase{"Empty", 0, "", 0, 1},
                                           YearCase{"SmallestInt", 0, "-2147483648", 0, 1},
                                           YearCase{"TooLongForAnInt", 0, "99999999999", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Spaces around the number and a sign are accepted, so "-5" parses and it is left to the age check
// to refuse it. Text that is not wholly a number, or does not fit an int, gives a result that
// tests false.
TEST(YearOfBirthText, OnlyWholeNumbersAreYears) {
    EXPECT_EQ(DOBPanelEntry::ParseYear(" 1990 "), 1990);
    EXPECT_EQ(DOBPanelEntry::ParseYear("-5"), -5);
    EXPECT_EQ(DOBPanelEntry::ParseYear("+1990"), 1990);
    for (const char* bad : {"", "   ", "19x0", "1990.0", "abc", "99999999999"})
        EXPECT_FALSE(DOBPanelEntry::ParseYear(bad)) << bad;
}

} // namespace
