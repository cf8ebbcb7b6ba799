#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace uitest {

// A world with one screen canvas; elements are placed by their centre and size in
// canvas units (the canvas is the 1920x1080 reference screen).
class UiFixture : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::ui::Canvas>();
        engine::ui::RectTransform::Of(*canvasObject);
    }

    engine::ui::Image* MakeImage(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                                 engine::GameObject* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent ? parent : canvasObject);
        auto& rt = engine::ui::RectTransform::Of(*go);
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.sizeDelta = size;
        rt.set_anchoredPosition(centre);
        return go->AddComponent<engine::ui::Image>();
    }

    engine::ui::Button* MakeButton(const std::string& name, engine::Vector2 centre, engine::Vector2 size, int* clicks) {
        auto* image = MakeImage(name, centre, size);
        auto* b = image->gameObject().AddComponent<engine::ui::Button>();
        b->targetGraphic = image;
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    engine::ui::EventSystem& events() { return engine::ui::EventSystem::current(); }
    // Press (or move a held finger) and release through the input layer, a frame each.
    void Down(engine::Vector2 at, int id = 0) { engine::input::Input::InjectHold(at, id), Step(); }
    void Up(int id = 0) { engine::input::Input::InjectRelease(id), Step(); }
    void Tap(engine::Vector2 at) { Down(at), Up(); }

    engine::GameObject* canvasObject = nullptr;
    engine::ui::Canvas* canvas = nullptr;
};

} // namespace uitest
