#pragma once
#include <string>
#include <vector>

#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"

namespace tweentest {

// A visual with a public colour field, like a sprite renderer.
class Swatch : public engine::Component {
public:
    engine::Color color = engine::Color::white();
};

// A group with alpha()/SetAlpha, like a canvas group.
class Group : public engine::Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }

private:
    float alpha_ = 1;
};

// Frames of 1/16 s: exact in binary, so sampled times add up without drift.
class TweenTest : public testsupport::EngineTest {
protected:
    static constexpr double kFrame = 1.0 / 16;
    void Frames(int n) { Step(n, kFrame); }
    engine::Transform& MakeObject(const std::string& name) { return engine::GameObject::Create(name)->transform(); }
    auto Record(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    std::vector<std::string> events;
};

} // namespace tweentest
