/*
 * Builds the world the cross-promotion tests run in: shipped files copied into the test's folder,
 * a scripted web view, a recording link opener and a small page server. The server's handler runs
 * outside the test's thread, so the answers, the recorded requests and the release flag are shared
 * under one mutex. Tool() connects the tool to that server on first use, and OpenPage and
 * OpenAndShowPage build on it by stepping frames until the view has its address or the slide is
 * over. Tearing down follows a strict order, because a stalled request may still be waiting.
 */
#include "CrossPromoFixture.h"

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace crosspromotest {
namespace fs = std::filesystem;
using engine::platform::Platform;

void CrossPromoTest::SetUp() {
    EngineTest::SetUp();
    const fs::path shipped(GAME_ASSETS_DIR);
    // The copies below create their own last folder but not its parents. Tests may change or
    // delete these copies without touching the shipped files.
    fs::create_directories(dir / "assets" / "StreamingAssets");
    fs::create_directories(dir / "assets" / "Resources");
    fs::copy(shipped / "StreamingAssets" / "Orvex", dir / "assets" / "StreamingAssets" / "Orvex", fs::copy_options::recursive);
    fs::copy(shipped / "Resources" / "CrossPromotionalTool", dir / "assets" / "Resources" / "CrossPromotionalTool",
             fs::copy_options::recursive);
    fs::copy(shipped / "Resources" / "ui", dir / "assets" / "Resources" / "ui", fs::copy_options::recursive);

    // Set before any page opens, because View() finds the web view by casting to this type.
    Platform::SetWebViewFactory([] { return std::make_unique<engine::platform::ScriptedWebView>(); });
    Platform::SetUrls(std::make_unique<RecordingOpener>(opened));
    ASSERT_TRUE(server.Start({}, [this](const engine::platform::HttpRequestIn& req, engine::platform::HttpResponseOut& res) {
        Answer answer{404, "not here", "", false};
        {
            std::lock_guard lock(mutex_);
            // Keeps the path and only a bare "?" for a query, so "/a?x=1" is recorded as "/a?".
            requested_.push_back(req.path + (req.query.empty() ? "" : "?"));
            // The answer is copied out under the lock, so the rest of the handler can run without
            // holding it while a test calls Serve.
            if (auto it = answers_.find(req.path); it != answers_.end()) answer = it->second;
        }
        if (answer.stall) {
            std::unique_lock lock(mutex_);
            // Holds the request until TearDown sets the flag. The condition covers stray wake-ups
            // and a release that came before the wait began.
            release_.wait(lock, [this] { return released_; });
            return;
        }
        res.status = answer.status;
        res.body = answer.body;
        res.contentType = "text/html";
        if (!answer.location.empty()) res.headers.emplace("Location", ServerBase() + answer.location);
    }));
}

void CrossPromoTest::TearDown() {
    {
        std::lock_guard lock(mutex_);
        // Comes first so that a stalled handler can return before the server is stopped. Setting
        // it under the lock keeps a handler that is just about to wait from missing it.
        released_ = true;
    }
    release_.notify_all();
    // The callbacks count into this fixture and hang on the tool's events, so they are dropped
    // before the world is taken down.
    listeners_.clear();
    world.reset();
    Platform::Reset();   // the HTTP worker goes before the server
    server.Stop();
    EngineTest::TearDown();
}

void CrossPromoTest::Serve(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    // The key has the tool's folder but no query, as the handler looks up req.path alone. Serving
    // the same path again replaces the earlier answer.
    answers_["/crosspromotionaltool" + path] = std::move(answer);
}

std::string CrossPromoTest::ServerBase() const {
    return "http://127.0.0.1:" + std::to_string(server.Port()) + "/crosspromotionaltool";
}

std::vector<std::string> CrossPromoTest::RequestedPaths() {
    // Returns a copy made under the lock, since the server may add a request at any moment.
    std::lock_guard lock(mutex_);
    return requested_;
}

cp::CrossPromotionalToolManager& CrossPromoTest::Tool() {
    cp::CrossPromotionalToolManager* tool = cp::CrossPromotionalToolManager::Instance();
    // Setup and listening happen once per test; a second round would count each event twice. Later
    // calls hand back the tool with whatever the test has changed on it.
    if (!toolReady_) {
        toolReady_ = true;
        tool->BaseServerURL = ServerBase();
        tool->Setup(cp::PromotionalToolPlatform::Google, "more apps", "What year were you born");
        listeners_.emplace_back(tool->PromoToolOpened, [this] { ++events.opened; });
        listeners_.emplace_back(tool->PromoToolClosed, [this] { ++events.closed; });
        listeners_.emplace_back(tool->ParentsGateCompleted, [this] { ++events.completed; });
        listeners_.emplace_back(tool->ParentsGateFailed, [this] { ++events.failed; });
    }
    return *tool;
}

engine::platform::ScriptedWebView* CrossPromoTest::View() const {
    auto* manager = cp::CrossPromotionalWebViewManager::Current();
    // Null both when no page is open and when the page has no web view yet, because casting a null
    // pointer gives null.
    return manager ? dynamic_cast<engine::platform::ScriptedWebView*>(manager->WebView()) : nullptr;
}

cp::CrossPromotionalParentsGate* CrossPromoTest::Gate() const {
    auto* tool = cp::CrossPromotionalToolManager::Instance();
    return tool ? tool->ParentsGate() : nullptr;
}

bool CrossPromoTest::StepUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before each frame, so nothing is stepped if it already holds, and
    // once more at the end so the last frame counts. With the default 4000 frames the sleeps alone
    // give the worker at least 2 seconds of real time.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
}

bool CrossPromoTest::OpenPage() {
    Tool().OpenWebview([this] { ++openedCallbacks; });
    return StepUntil([this] { return View() && !View()->LoadedUrls().empty(); });
}

bool CrossPromoTest::OpenAndShowPage() {
    if (!OpenPage()) return false;
    // The scripted view finishes nothing by itself, so the last address it was given is reported
    // as loaded here.
    View()->PageFinishes(View()->LoadedUrls().back());
    Step(30);
    return View() && View()->Visible() && View()->Margins().top == 0;
}

} // namespace crosspromotest
