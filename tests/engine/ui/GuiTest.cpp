#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Gui.h"
#include "support/EngineTest.h"

namespace {

using engine::Rect;
using engine::input::Input;
using engine::ui::Gui;

// A "Logs" button in the bottom-right corner that opens a scroll area of lines.
class LogWindow final : public engine::ui::GuiBehaviour {
public:
    int presses = 0;
    bool open = false;
    engine::Vector2 scroll;
    void OnGUI() override {
        if (Gui::Button({1820, 980, 100, 100}, "Logs")) open = !open, ++presses;
        if (!open) return;
        scroll = Gui::BeginScrollView({0, 0, 1920, 980}, scroll, {0, 0, 1900, 3000});
        Gui::Label({0, 0, 1900, 3000}, "line");
        Gui::EndScrollView();
    }
};

using GuiLayer = testsupport::EngineTest;

TEST_F(GuiLayer, ButtonsAndScrollAreasFollowThePointer) {
    auto* window = engine::GameObject::Create("Log")->AddComponent<LogWindow>();
    Step();
    // Screen points are y-up: the button's top-left (1820, 980) is (1820, 100) on screen.
    Input::InjectTap({1870, 50});
    Step(3);
    EXPECT_EQ(window->presses, 1);
    EXPECT_TRUE(window->open);
    Input::InjectTap({10, 10});   // outside the button: nothing
    Step(3);
    EXPECT_EQ(window->presses, 1);
    // Dragging up scrolls the area down; it never goes past its content.
    Input::InjectDrag({500, 300}, {500, 700}, 4);
    Step(7);
    EXPECT_NEAR(window->scroll.y, 400, 1);
    Input::InjectDrag({500, 150}, {500, 1000}, 3);
    Input::InjectDrag({500, 150}, {500, 1000}, 3);
    Input::InjectDrag({500, 150}, {500, 1000}, 3);
    Step(20);
    EXPECT_NEAR(window->scroll.y, 3000 - 980, 1);
}

} // namespace
