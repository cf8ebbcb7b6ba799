/*
 * Collects drawing commands while OnGUI runs and replays them in Draw, with one State shared by
 * all calls. RunFrame drops the last frame's commands, samples finger 0 from the event system,
 * then runs the live behaviours of the current world. Widgets record what they show and answer
 * from the positions already sampled. Open scroll views form a stack whose top shifts and culls
 * the items placed in it. Commands stay until the next RunFrame, so Draw can repeat them
 * unchanged.
 */
#include "engine/ui/Gui.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
namespace {

struct Command {
    enum class Kind { Fill, Text, Clip } kind;
    Rect rect;
    Color color;
    std::string text;
    int size = 24;
    bool clipOn = false;
};

struct ScrollFrame {
    Rect view;
    Vector2 origin;   // screen position of the content's top-left
};

struct State {
    std::vector<Command> commands;
    std::vector<ScrollFrame> scrolls;
    std::optional<Vector2> pressAt;    // where finger 0 went down (y down)
    bool released = false;
    Vector2 pointer, delta;
    bool held = false;
};

State& S() {
    static State s;
    return s;
}

// Every GuiBehaviour in being, with the World it was made in, so a frame finds them
// without looking through every component.
struct Made {
    World* world;
    GuiBehaviour* behaviour;
};
std::vector<Made>& AllMade() {
    static std::vector<Made> all;
    return all;
}

Vector2 ToGui(Vector2 screen) { return {screen.x, float(render::RenderSystem::kScreenHeight) - screen.y}; }

Rect Place(Rect r) {
    if (S().scrolls.empty()) return r;
    // The innermost origin already includes the outer views, because BeginScrollView places its
    // own rectangle before pushing.
    Vector2 o = S().scrolls.back().origin;
    return {r.x + o.x, r.y + o.y, r.width, r.height};
}

bool Visible(Rect r) {
    if (S().scrolls.empty()) return true;
    Rect v = S().scrolls.back().view;
    return r.xMax() > v.x && r.x < v.xMax() && r.yMax() > v.y && r.y < v.yMax();
}

// The part of an item that is scrolled out of the view takes no presses.
bool Inside(Rect r, Vector2 p) {
    if (!r.Contains(p)) return false;
    return S().scrolls.empty() || S().scrolls.back().view.Contains(p);
}

} // namespace

GuiBehaviour::GuiBehaviour() { AllMade().push_back({&World::Current(), this}); }
GuiBehaviour::~GuiBehaviour() {
    // An entry left behind would give RunFrame a dangling pointer.
    auto& all = AllMade();
    all.erase(std::remove_if(all.begin(), all.end(), [this](const Made& m) { return m.behaviour == this; }), all.end());
}

// Makes sure the event system exists, so OnGUI gets its frame pass even in a scene without a
// canvas.
void GuiBehaviour::OnEnable() { EventSystem::current(); }

void Gui::Box(Rect r) {
    r = Place(r);
    if (Visible(r)) S().commands.push_back({Command::Kind::Fill, r, {0, 0, 0, 0.7f}, {}, 0, false});
}

void Gui::Label(Rect r, const std::string& text, int fontSize) {
    r = Place(r);
    if (Visible(r) && !text.empty()) S().commands.push_back({Command::Kind::Text, r, Color::white(), text, fontSize, false});
}

bool Gui::Button(Rect r, const std::string& label, int fontSize) {
    Rect placed = Place(r);
    State& s = S();
    // Press and pointer are both tested against this frame's placement, so a button that scrolls
    // out from under the press point no longer clicks.
    const bool pressedHere = s.pressAt && Inside(placed, *s.pressAt);
    const bool over = Inside(placed, s.pointer);
    Color fill = pressedHere && s.held && over ? Color{0.35f, 0.35f, 0.35f, 0.9f} : Color{0.2f, 0.2f, 0.2f, 0.85f};
    if (Visible(placed)) {
        s.commands.push_back({Command::Kind::Fill, placed, fill, {}, 0, false});
        if (!label.empty()) {
            auto m = render::FontLibrary::Get().Measure(label, fontSize, false);
            // Centres the measured label: 60 wide on a 100 wide button at x 20, it starts at x 40.
            Rect t{placed.x + (placed.width - m.width) / 2, placed.y + (placed.height - m.height) / 2, m.width, m.height};
            s.commands.push_back({Command::Kind::Text, t, Color::white(), label, fontSize, false});
        }
    }
    return pressedHere && s.released && over;
}

void Gui::BeginWindow(Rect r, const std::string& title) {
    Box(r);
    Label({r.x + 8, r.y + 4, r.width - 16, 32}, title);
}

void Gui::EndWindow() {}

Vector2 Gui::BeginScrollView(Rect r, Vector2 scroll, Rect content) {
    State& s = S();
    Rect view = Place(r);
    // Dragging up gives a negative delta.y and so a larger offset. The drag counts while the press
    // began in this view, even if the finger has since left it.
    if (s.held && s.pressAt && view.Contains(*s.pressAt)) scroll -= s.delta;
    scroll.x = Mathf::Clamp(scroll.x, 0, std::max(0.f, content.width - view.width));
    // Content 500 high in a view 200 high scrolls from 0 to 300; content that fits stays at 0. The
    // caller passes the returned offset back in the next frame to keep its place.
    scroll.y = Mathf::Clamp(scroll.y, 0, std::max(0.f, content.height - view.height));
    s.commands.push_back({Command::Kind::Clip, view, {}, {}, 0, true});
    // With the view at y 50, content.y 0 and a scroll of 30, the origin is y 20, so an item at y
    // 40 lands at 60.
    s.scrolls.push_back({view, {view.x + content.x - scroll.x, view.y + content.y - scroll.y}});
    return scroll;
}

void Gui::EndScrollView() {
    State& s = S();
    if (s.scrolls.empty()) return;
    s.scrolls.pop_back();
    // Gives the enclosing view its clip back, or lifts clipping after the outermost one.
    if (s.scrolls.empty()) s.commands.push_back({Command::Kind::Clip, {}, {}, {}, 0, false});
    else s.commands.push_back({Command::Kind::Clip, s.scrolls.back().view, {}, {}, 0, true});
}

void Gui::RunFrame() {
    State& s = S();
    s.commands.clear();
    s.scrolls.clear();
    EventSystem& es = EventSystem::current();
    const auto& pointers = es.pointers();
    auto it = pointers.find(0);
    s.held = it != pointers.end() && !es.ReleasedThisFrame(0);
    s.released = es.ReleasedThisFrame(0);
    if (it != pointers.end()) {
        Vector2 now = ToGui(it->second.position);
        // A new press starts with no movement; otherwise the jump from the finger's last position
        // would scroll a view.
        s.delta = es.PressedThisFrame(0) ? Vector2{} : now - s.pointer;
        s.pointer = now;
        if (es.PressedThisFrame(0)) s.pressAt = now;
    }
    if (!AllMade().empty()) {
        // In the order they were made; one may destroy another meanwhile.
        World* world = &World::Current();
        // A copy, because OnGUI may create or destroy behaviours and so change AllMade during the
        // loop. Ones made now first run in the next frame, and liveness is checked again before
        // each call.
        std::vector<Ref<Component>> live;
        for (const Made& m : AllMade())
            if (m.world == world && m.behaviour->IsLive()) live.emplace_back(m.behaviour);
        for (auto& r : live)
            if (auto* g = static_cast<GuiBehaviour*>(r.get()); g && g->IsLive()) g->OnGUI();
    }
    // Cleared only after the OnGUI calls, as a button still needs the press point in the frame of
    // its release.
    if (s.released || it == pointers.end()) s.pressAt.reset();
    while (!s.scrolls.empty()) EndScrollView();
}

void Gui::Draw(render::DrawList& list) {
    for (const Command& c : S().commands) {
        switch (c.kind) {
            case Command::Kind::Fill: list.AddFill({}, c.rect, c.color); break;
            case Command::Kind::Clip: list.AddClip({}, c.clipOn ? &c.rect : nullptr); break;
            case Command::Kind::Text: {
                render::TextSpec spec;
                spec.text = c.text;
                spec.pixelSize = c.size;
                spec.richText = false;
                auto m = render::FontLibrary::Get().Measure(c.text, c.size, false);
                // Text takes its measured size; the recorded rectangle gives only the top-left
                // corner.
                list.AddText({}, spec, {c.rect.x, c.rect.y, m.width, m.height});
                break;
            }
        }
    }
}

} // namespace engine::ui
