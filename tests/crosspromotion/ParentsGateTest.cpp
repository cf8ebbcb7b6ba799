/*
 * Checks the birth-year question that stands between a child and an outside link or store page.
 * The tool opens the gate, text reaches it through the input field's end-of-edit event, and the
 * outcome is read from the fixture's event counters and its list of opened addresses. Frames must
 * be stepped between the stages, because the gate takes input after its entrance has ended and
 * destroys its object after its exit has ended. The later tests start from a link sent by the web
 * page and follow the page as it slides away and returns.
 */
#include "CrossPromoFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace crosspromotest {
namespace {

using Gate_t = cp::CrossPromotionalParentsGate;

class ParentsGateTest : public CrossPromoTest {
protected:
    void SetUp() override {
        CrossPromoTest::SetUp();
        Serve("/html/index.html", {200, "<html>more apps</html>", "", false});
    }
    // Finds a component by its path below the gate's own transform. A closed gate, an unknown path
    // and a missing component all give null, so callers that dereference the result need an open
    // gate.
    template <class T>
    T* Part(const char* path) const {
        engine::Transform* t = Gate() ? Gate()->transform().Find(path) : nullptr;
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    // Opens the gate and lets its 0.2 s entrance end.
    void OpenGate() {
        Tool().ShowParentsGate();
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void.
        ASSERT_NE(Gate(), nullptr);
        Step(15);
        ASSERT_TRUE(Gate()->InputsEnabled());
    }
    // Invokes the field's event directly, so no typing or focus is simulated. The gate must exist
    // when this is called.
    void Answer(const std::string& text) { Part<engine::ui::InputField>("Canvas/Panel/InputField")->onEndEdit.Invoke(text); }
};

// One birth year and its verdict. The accepted offsets run from -150 to -18 with both ends
// included: if the current year is 2030, then 2012 passes and 2013 fails, while 1880 passes and
// 1879 fails.
struct YearCase {
    int offset;   // from the current year
    bool passes;
};

class YearRuleTest : public ParentsGateTest, public ::testing::WithParamInterface<YearCase> {};

TEST_P(YearRuleTest, BirthYearDecides) {
    OpenGate();
    Answer(std::to_string(Gate_t::CurrentYear() + GetParam().offset));
    // Checking both counters shows that one answer raises exactly one of the two events.
    EXPECT_EQ(events.completed, GetParam().passes ? 1 : 0);
    EXPECT_EQ(events.failed, GetParam().passes ? 0 : 1);
    EXPECT_EQ(Gate(), nullptr);   // the tool lets go of the panel at once
    // The tool has dropped its pointer already, but the object lives on for its exit animation.
    // These frames let it finish before the scene is searched.
    Step(10);
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<Gate_t>().empty());
}

INSTANTIATE_TEST_SUITE_P(Years, YearRuleTest,
                         ::testing::Values(YearCase{-18, true}, YearCase{-17, false}, YearCase{-150, true},
                                           YearCase{-151, false}, YearCase{+1, false}, YearCase{-40, true},
                                           YearCase{0, false}));

TEST_F(ParentsGateTest, PanelShowsTheQuestionAndGrowsIn) {
    Tool().ShowParentsGate();
    Gate_t* gate = Gate();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->BodyText(), "What year were you born");
    EXPECT_FLOAT_EQ(gate->Alpha(), 0.f);
    EXPECT_FLOAT_EQ(gate->PanelScale(), 1.1f);
    // Four frames fall inside the entrance, so both values must be on their way; the next twelve
    // bring the total to 16 and reach the end values.
    Step(4);
    EXPECT_GT(gate->Alpha(), 0.f);
    EXPECT_LT(gate->PanelScale(), 1.1f);
    Step(12);
    EXPECT_FLOAT_EQ(gate->Alpha(), 1.f);
    EXPECT_FLOAT_EQ(gate->PanelScale(), 1.f);
}

TEST_F(ParentsGateTest, NotAWholeNumberLeavesTheGateOpen) {
    OpenGate();
    // None of these texts may count as an answer, not even as a wrong one: a lone sign, a decimal
    // and digits mixed with letters raise no event. The valid year afterwards shows that the gate
    // still accepts input.
    for (const char* text : {"", "abc", "19x0", "19.5", "-"}) Answer(text);
    Step(10);
    EXPECT_NE(Gate(), nullptr);
    EXPECT_EQ(events.completed + events.failed, 0);
    Answer(std::to_string(Gate_t::CurrentYear() - 30));
    EXPECT_EQ(events.completed, 1);
}

TEST_F(ParentsGateTest, CloseButtonAndOverlayCountAsFailures) {
    for (const char* path : {"Canvas/Panel/CloseButton", "Canvas/Overlay"}) {
        OpenGate();
        Part<engine::ui::Button>(path)->onClick.Invoke();
        // Lets the exit finish, so the second pass starts with a fresh gate. The counters run on
        // across both passes, hence two failures at the end.
        Step(10);
        EXPECT_EQ(Gate(), nullptr) << path;
    }
    EXPECT_EQ(events.failed, 2);
    EXPECT_EQ(events.completed, 0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ParentsGateTest, InputsWaitForTheEntranceToEnd) {
    Tool().ShowParentsGate();
    // Three frames are too few for the entrance, so the click and the correct year below must both
    // be ignored. Twelve more make 15, the same wait as in OpenGate.
    Step(3);
    Part<engine::ui::Button>("Canvas/Overlay")->onClick.Invoke();
    Answer(std::to_string(Gate_t::CurrentYear() - 30));
    EXPECT_EQ(events.failed + events.completed, 0);
    EXPECT_NE(Gate(), nullptr);
    Step(12);
    Part<engine::ui::Button>("Canvas/Overlay")->onClick.Invoke();
    EXPECT_EQ(events.failed, 1);
}

TEST_F(ParentsGateTest, ClosingShrinksAndFadesThePanelThenDestroysIt) {
    OpenGate();
    Gate_t* gate = Gate();
    // The raw pointer stays usable just as long as the object lives. The reference turns false on
    // destruction, so it is asserted before the pointer is read again.
    engine::Ref<Gate_t> ref(gate);
    Tool().CloseParentsGate(true);
    EXPECT_FALSE(gate->InputsEnabled());
    Step(3);
    ASSERT_TRUE(ref);
    EXPECT_LT(gate->Alpha(), 1.f);
    EXPECT_LT(gate->PanelScale(), 1.f);
    // With the three frames above this makes 11, enough for the exit to end and the object to go.
    Step(8);
    EXPECT_FALSE(ref);
}

TEST_F(ParentsGateTest, PassedGateInAppStoreStateOpensNothingAndClearsTheFlags) {
    Tool().OpenInAppStore("12345");
    Step(15);
    EXPECT_TRUE(Tool().InAppStorePending());
    Answer(std::to_string(Gate_t::CurrentYear() - 30));
    EXPECT_EQ(events.completed, 1);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(Tool().InAppStorePending());
    EXPECT_FALSE(Tool().ExternalLinkPending());
    EXPECT_EQ(Tool().CachedExternalURL(), "");
}

TEST_F(ParentsGateTest, MissingTemplateCountsAsAFailureAndOpensNothing) {
    // The template is removed before a gate is requested, so the request itself must report the
    // failure. Otherwise the link would wait for an answer that cannot come.
    std::filesystem::remove(dir / "assets/Resources/CrossPromotionalTool/ParentsGate.json");
    Tool().OpenExternalLink("https://apps.example/a");
    EXPECT_TRUE(log->Contains("The parents' gate template CrossPromotionalTool/ParentsGate is missing"));
    EXPECT_EQ(events.failed, 1);
    EXPECT_TRUE(opened.empty());
}

struct LinkCase {
    const char* message;
    const char* opens;   // nullptr: nothing may open
};

class PageLinkTest : public ParentsGateTest, public ::testing::WithParamInterface<LinkCase> {};

// Follows a link from the page's message to the opened address: the gate appears, the page slides
// out, the answer decides, and the page slides back in.
TEST_P(PageLinkTest, LinkOpensOnlyAfterAPassedGate) {
    ASSERT_TRUE(OpenAndShowPage());
    auto* view = View();
    view->PageSends(GetParam().message);
    ASSERT_NE(Gate(), nullptr);
    Step(30);
    EXPECT_FALSE(view->Visible());   // slid out behind the gate, still open
    EXPECT_TRUE(cp::CrossPromotionalWebViewManager::Showing());
    EXPECT_TRUE(opened.empty());

    Answer(std::to_string(Gate_t::CurrentYear() - 30));
    EXPECT_EQ(events.completed, 1);
    // Comparing the whole list also catches an address that was opened twice.
    if (GetParam().opens) EXPECT_EQ(opened, std::vector<std::string>{GetParam().opens});
    else EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(Tool().ExternalLinkPending());
    Step(30);
    EXPECT_TRUE(view->Visible());   // the page comes back
    EXPECT_EQ(view->Margins().top, 0);
    EXPECT_EQ(events.closed, 0);
}

INSTANTIATE_TEST_SUITE_P(Links, PageLinkTest, ::testing::Values(
    LinkCase{"handle-link:https://apps.example/a?id=1", "https://apps.example/a?id=1"},
    LinkCase{"handle-link:http://apps.example/a", "http://apps.example/a"},
    LinkCase{"handle-link:handle-link:apps.example/b", "http://apps.example/b"},
    LinkCase{"handle-link:apps.example/caf%C3%A9%20x", "http://apps.example/caf\xC3\xA9 x"},
    LinkCase{"handle-link:market://details?id=x", nullptr},
    LinkCase{"handle-link:amzn://apps/android?p=x", nullptr},
    LinkCase{"handle-link:https://apps.example/%0Aevil", nullptr}));

TEST_F(ParentsGateTest, FailedGateShowsThePageAgainAndOpensNothing) {
    ASSERT_TRUE(OpenAndShowPage());
    View()->PageSends("handle-link:https://apps.example/a");
    Step(15);
    // Next year is a whole number but not a possible birth year, so it counts as a failed answer
    // and does not leave the gate open.
    Answer(std::to_string(Gate_t::CurrentYear() + 1));
    EXPECT_EQ(events.failed, 1);
    Step(30);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(View()->Visible());
    EXPECT_EQ(View()->Margins().top, 0);
}

} // namespace
} // namespace crosspromotest
