/*
 * Checks that EventTrigger turns pointer input into its events, both for listeners added in code
 * and for calls bound in a scene file. Tests inject a tap or a drag on an image and read the names
 * collected in the shared calls list. Scene-bound calls go through TriggerSink, whose methods are
 * registered for reflection so that the scene can name them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/Type.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"

namespace {

using engine::Vector2;
using engine::ui::EventTrigger;

// Shared by the whole file because TriggerSink is created by the scene loader and has no link to
// the fixture. SetUp empties it for each test.
std::vector<std::string> calls;

// Takes the scene-bound calls by name.
class TriggerSink final : public engine::Behaviour {
public:
    void Pressed() { calls.push_back("pressed"); }
    void Left() { calls.push_back("left"); }
};

class EventTriggerTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A new fixture object is made for each test, so the flag is static to keep the type from
        // being registered twice. The registered names must match the strings used in the scene
        // below.
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::reflect::Type<TriggerSink>("TriggerSink")
                .Base<engine::Behaviour>()
                .Method("Pressed", &TriggerSink::Pressed)
                .Method("Left", &TriggerSink::Left);
        }
        calls.clear();
    }
    // Listeners on every event of the trigger, named after it.
    void Record(EventTrigger& t) {
        const std::pair<engine::ui::UiEvent<>*, const char*> events[] = {
            {&t.pointerEnter, "enter"}, {&t.pointerExit, "exit"},   {&t.pointerDown, "down"},
            {&t.pointerUp, "up"},       {&t.pointerClick, "click"}, {&t.beginDrag, "beginDrag"},
            {&t.drag, "drag"},          {&t.endDrag, "endDrag"}};
        // Each listener keeps its own copy of the name, so nothing refers to the local array after
        // this returns.
        for (auto [event, name] : events) event->AddListener([n = std::string(name)] { calls.push_back(n); });
    }
};

TEST_F(EventTriggerTest, ATapRaisesEnterDownUpClickExitInOrder) {
    auto* image = MakeImage("Pad", {500, 500}, {200, 200});
    Record(*image->gameObject().AddComponent<EventTrigger>());
    Tap({500, 500});
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

TEST_F(EventTriggerTest, ADragRaisesItsDragEventsAndNoClick) {
    auto* image = MakeImage("Pad", {500, 500}, {200, 200});
    Record(*image->gameObject().AddComponent<EventTrigger>());
    // The pad spans 400 to 600 across, so the drag starts on it and is released far outside.
    engine::input::Input::InjectDrag({450, 500}, {950, 500}, 10);
    Step(14);
    ASSERT_FALSE(calls.empty());
    // Only presence is checked, because the number of "drag" entries depends on how many steps the
    // movement is split into.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "beginDrag"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "drag"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "endDrag"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "click"), calls.end());
}

TEST_F(EventTriggerTest, ADisabledTriggerTakesNothing) {
    auto* image = MakeImage("Pad", {500, 500}, {200, 200});
    auto* trigger = image->gameObject().AddComponent<EventTrigger>();
    Record(*trigger);
    // Disabled after the listeners are attached, so an empty list is due to the disabled state and
    // not to missing listeners.
    trigger->set_enabled(false);
    Tap({500, 500});
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventTriggerTest, SceneBoundCallsReachTheirTargetByName) {
    // The pad refers to itself by id 2 and carries the sink next to the trigger. Both pointerUp
    // and pointerExit call Left, so a single tap gives "left" twice.
    WriteScene("Pads", {{"objects",
                         {{{"id", 1}, {"name", "Canvas"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                           {"children",
                            {{{"id", 2}, {"name", "Pad"},
                              {"components",
                               {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}},
                                 {"sizeDelta", {200, 200}}, {"anchoredPosition", {300, 300}}},
                                {{"type", "Image"}},
                                {{"type", "TriggerSink"}},
                                {{"type", "EventTrigger"},
                                 {"pointerDown", {{{"target", {{"ref", 2}}}, {"method", "Pressed"}}}},
                                 {"pointerUp", {{{"target", {{"ref", 2}}}, {"method", "Left"}}}},
                                 {"pointerExit", {{{"target", {{"ref", 2}}}, {"method", "Left"}}}}}}}}}}}}}});
    // The fixture's own canvas is removed first, leaving the one from the scene to take the tap.
    engine::GameObject::DestroyImmediate(canvasObject);
    ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Pads"));
    Tap({300, 300});
    EXPECT_EQ(calls, (std::vector<std::string>{"pressed", "left", "left"}));
}

} // namespace
