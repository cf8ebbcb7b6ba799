#pragma once
#include "support/EngineTest.h"

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/OutsideLinks.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "frontend/AppQuit.h"
#include "gameplay/GameManager.h"
#include "monetisation/MonetisationManager.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fetest {

// Records outside links instead of handing them to the system.
class RecordingUrls final : public engine::platform::UrlOpener {
public:
    explicit RecordingUrls(std::vector<std::string>* opened) : opened_(opened) {}
    bool Open(const std::string& url) override {
        opened_->push_back(url);
        return true;
    }

private:
    std::vector<std::string>* opened_;
};

// A trigger manager that only records the triggers asked for and answers at once.
class RecordingManager final : public Orvex::MonetisationManager::MonetisationManager {
public:
    void EventTrigger(const std::string& triggerID, const std::string& subTriggerID,
                      std::function<void(bool)> callback) override {
        triggers.push_back(triggerID + "/" + subTriggerID);
        if (callback) callback(true);
    }
    std::vector<std::string> triggers;
};

// Shipped front-end scenes and templates in the test's assets, with the quit, the outside
// links and the trigger manager recorded. Taps are in screen pixels (1920x1080, y up): an
// element at anchored position (x, y) on a centred anchor sits at (960 + x, 540 + y).
class ScreenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameManager::CurrentActiveScreen = "Splash";
        AppQuit::hook = [this] { ++quits; };
        engine::platform::Platform::SetUrls(std::make_unique<RecordingUrls>(&links));
        auto* mmObject = engine::GameObject::Create("MonetisationManager");
        manager = mmObject->AddComponent<RecordingManager>();
    }
    void TearDown() override {
        AppQuit::hook = nullptr;
        EngineTest::TearDown();
    }
    void CopyShipped(const std::string& relative) {
        const std::filesystem::path from = std::filesystem::path(GAME_SOURCE_DIR) / "content/assets" / relative;
        const auto text = engine::ReadFile(from);
        ASSERT_TRUE(text) << relative;
        const std::filesystem::path to = dir / "assets" / relative;
        std::filesystem::create_directories(to.parent_path());
        ASSERT_TRUE(engine::WriteFileAtomic(to, *text));
    }
    void Tap(engine::Vector2 at) {
        engine::input::Input::InjectTap(at);
        Step(3);
    }
    void BackKey() {
        engine::input::Input::InjectBackKey();
        Step(2);
    }
    static engine::GameObject* Named(const std::string& name) { return engine::GameObject::Find(name); }

    int quits = 0;
    std::vector<std::string> links;
    RecordingManager* manager = nullptr;
};

} // namespace fetest
