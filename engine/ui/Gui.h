#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render { class DrawList; }

namespace engine::ui {

// Base of components that draw with the immediate-mode layer: OnGUI runs once a frame
// after LateUpdate while live (also headless, so its buttons work in tests), and what it
// draws shows over every canvas.
class GuiBehaviour : public Behaviour {
public:
    GuiBehaviour();
    ~GuiBehaviour() override;
    virtual void OnGUI() = 0;
    void OnEnable() override;
};

// The immediate-mode layer. Rectangles are logical screen pixels from the top-left, y
// down. Calls are valid only inside OnGUI.
class Gui final {
public:
    static void Box(Rect r);
    static void Label(Rect r, const std::string& text, int fontSize = 24);
    // True in the frame a press that began on the button is released on it.
    static bool Button(Rect r, const std::string& label, int fontSize = 24);
    // A panel with a title bar; content rectangles stay in screen pixels.
    static void BeginWindow(Rect r, const std::string& title);
    static void EndWindow();
    // A clipped area showing `content` (its size) scrolled by the returned offset; dragging
    // inside moves it. Items between Begin and End are placed relative to the content.
    static Vector2 BeginScrollView(Rect r, Vector2 scroll, Rect content);
    static void EndScrollView();

    // --- engine side ---
    static void RunFrame();
    static void Draw(render::DrawList& list);
};

} // namespace engine::ui
