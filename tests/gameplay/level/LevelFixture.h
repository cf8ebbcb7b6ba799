#pragma once
#include <filesystem>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/gameplay/play/LevelPlayFixture.h"

namespace leveltest {

using nlohmann::json;

// Level scenes in code on the fixed clock, with the shipped pictures at hand.
class LevelTest : public playtest::LevelPlayTest {
protected:
    // Copies a shipped picture (PNG and slicing data) into the test's resources.
    void UsePicture(const std::string& path) {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(GAME_ASSETS_DIR) / "Resources";
        const fs::path to = dir / "assets" / "Resources";
        for (const char* ext : {".png", ".json"}) {
            fs::create_directories((to / (path + ext)).parent_path());
            fs::copy_file(from / (path + ext), to / (path + ext), fs::copy_options::overwrite_existing);
        }
    }
    static engine::render::Camera* MainCamera() { return engine::render::Camera::main(); }
    static engine::Vector3 Position(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->transform().position() : engine::Vector3{};
    }
    static engine::Vector3 Viewport(const std::string& name) {
        return MainCamera()->WorldToViewportPoint(Position(name));
    }
    static json Marker(const std::string& name, float x, float y, const std::string& tag = "Untagged") {
        return {{"name", name}, {"tag", tag}, {"position", {x, y, 0}}};
    }
    // The main camera with a follower component (`follow` names its type).
    static json FollowCamera(const char* follow, float x = 0, float y = 0, json extra = json::object()) {
        json c = {{"type", follow}};
        c.update(extra);
        json cam = playtest::LevelPlayTest::Camera(x, y);
        cam["components"].push_back(c);
        return cam;
    }
};

} // namespace leveltest
